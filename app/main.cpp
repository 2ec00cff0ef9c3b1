// SPDX-License-Identifier: MIT
// pellsche-gleichung: the window program. Answers the terminal's questions,
// or shows Form1 and runs the message loop until the window is closed.
#include <QApplication>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "app/CommandLine.h"
#include "app/CommandLineTexts.h"
#include "app/QtGermanTexts.h"
#include "app/TForm1.h"
#include "app/WindowTexts.h"

namespace {

QtMessageHandler qtMessages = nullptr;
// The platforms Qt is asked for, as QT_QPA_PLATFORM names them.
TPlatformChoice platformChoice;

// While the application object starts: a display that is named but does not
// answer, or a platform that cannot load, is fatal to Qt, which then aborts
// with a core dump. Said in German instead, with the exit status of a missing
// display; Qt's own warnings before it still say which display failed. A
// Wayland session whose Wayland plugin is missing is told which package
// brings it.
void SayWhyQtCannotStart(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type != QtFatalMsg) {
    qtMessages(type, context, text);
    return;
  }
  const bool noWaylandPlugin = WaylandPluginMissing(platformChoice.platforms, text.toStdString());
  static_cast<void>(std::fputs(  // see CommandLine.cpp
      noWaylandPlugin ? command_line_texts::kNoWaylandPlugin : command_line_texts::kNoPlatform,
      stderr));
  std::_Exit(kExitNoDisplay);
}

}  // namespace

int main(int argc, char** argv) {
  if (const std::optional<int> status = AnswerCommandLine(argc, argv)) return *status;
  platformChoice = ChoosePlatforms(argc, argv);
  if (!platformChoice.namedByUser) {
    qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(platformChoice.platforms));
  }
  qtMessages = qInstallMessageHandler(SayWhyQtCannotStart);
  QApplication application(argc, argv);
  qInstallMessageHandler(qtMessages);
  QApplication::setApplicationDisplayName(QString::fromUtf8(window_texts::kApplicationTitle));
  // Ties the window to its menu entry, whose icon task bars and docks show.
  QGuiApplication::setDesktopFileName(QStringLiteral("pellsche-gleichung"));
  QTranslator qtTexts;
  InstallQtGermanTexts(qtTexts);
  TForm1 Form1;
  Form1.show();
  return QApplication::exec();
}
