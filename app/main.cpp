// SPDX-License-Identifier: MIT
// pellsche-gleichung: the window program. Answers the terminal's questions,
// or shows Form1 and runs the message loop until the window is closed.
#include <QApplication>
#include <QTranslator>
#include <optional>

#include "app/CommandLine.h"
#include "app/QtGermanTexts.h"
#include "app/TForm1.h"
#include "app/WindowTexts.h"

int main(int argc, char** argv) {
  if (const std::optional<int> status = AnswerCommandLine(argc, argv)) return *status;
  QApplication application(argc, argv);
  QApplication::setApplicationDisplayName(QString::fromUtf8(window_texts::kApplicationTitle));
  // Ties the window to its menu entry, whose icon task bars and docks show.
  QGuiApplication::setDesktopFileName(QStringLiteral("pellsche-gleichung"));
  QTranslator qtTexts;
  InstallQtGermanTexts(qtTexts);
  TForm1 Form1;
  Form1.show();
  return QApplication::exec();
}
