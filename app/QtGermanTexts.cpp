// SPDX-License-Identifier: MIT
#include "app/QtGermanTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool InstallQtGermanTexts(QTranslator& translator) {
  // By name, not by QLocale::system(): German under any locale.
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  if (!translator.load(QStringLiteral("qtbase_de"), folder)) {
    qWarning("Qt's German texts (qtbase_de.qm) are missing in %s", qPrintable(folder));
    return false;
  }
  return QCoreApplication::installTranslator(&translator);
}
