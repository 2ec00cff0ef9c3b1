// SPDX-License-Identifier: MIT
// pellsche-gleichung: the window program. Answers the terminal's questions,
// or shows Form1 and runs the message loop until the window is closed.
#include <unistd.h>

#include <QApplication>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "app/CommandLineTexts.h"
#include "app/QtGermanTexts.h"
#include "app/TForm1.h"
#include "app/WindowTexts.h"
#include "platform/TerminalText.h"

namespace {

QtMessageHandler qtMessages = nullptr;
// The platforms Qt is asked for, as QT_QPA_PLATFORM names them.
TPlatformChoice platformChoice;

// A message of Qt's while the application object starts, kept to be passed
// on once it is known whether Qt can start at all.
struct TQtMessage {
  QtMsgType type;
  std::string category;
  QString text;
};
std::vector<TQtMessage> startMessages;

// Qt's messages carry what the user named (a display, a platform, a file),
// so on a terminal each of their lines is quoted as the program's own
// messages are; elsewhere Qt's own handler writes them as it does.
void QuoteOnTerminal(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  static const bool terminal = isatty(STDERR_FILENO) == 1;
  if (!terminal) {
    qtMessages(type, context, text);
    return;
  }
  const std::string message = qFormatLogMessage(type, context, text).toStdString() + '\n';
  std::string_view rest = message;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n') + 1;
    WriteQuotedLine(STDERR_FILENO, rest.substr(0, end));
    rest.remove_prefix(end);
  }
}

// Passes the kept messages on, in the order Qt gave them.
void PassOnStartMessages() {
  for (const TQtMessage& message : startMessages) {
    const QMessageLogContext context(nullptr, 0, nullptr, message.category.c_str());
    QuoteOnTerminal(message.type, context, message.text);
  }
  startMessages.clear();
}

// While the application object starts: a display that is named but does not
// answer, or a platform that cannot load, is fatal to Qt, which then aborts
// with a core dump. Said in German instead, with the exit status of a missing
// display; a Wayland session whose Wayland plugin is missing is told which
// package brings it. Qt's own warnings before it (in English: which display
// failed, which plugin it did not find) follow the German line as the
// details, so that the reader meets the line in the desktop's language first.
void SayWhyQtCannotStart(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type != QtFatalMsg) {
    startMessages.push_back(
        {type, context.category != nullptr ? context.category : "default", text});
    return;
  }
  const bool noWaylandPlugin = WaylandPluginMissing(platformChoice.platforms, text.toStdString());
  static_cast<void>(std::fputs(  // see CommandLine.cpp
      noWaylandPlugin ? command_line_texts::kNoWaylandPlugin : command_line_texts::kNoPlatform,
      stderr));
  PassOnStartMessages();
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
  qInstallMessageHandler(QuoteOnTerminal);
  PassOnStartMessages();
  QApplication::setApplicationDisplayName(QString::fromUtf8(window_texts::kApplicationTitle));
  // Ties the window to its menu entry, whose icon task bars and docks show.
  QGuiApplication::setDesktopFileName(QStringLiteral("pellsche-gleichung"));
  QTranslator qtTexts;
  InstallQtGermanTexts(qtTexts);
  TForm1 Form1;
  Form1.show();
  return QApplication::exec();
}
