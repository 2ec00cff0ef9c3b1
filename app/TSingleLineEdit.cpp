// SPDX-License-Identifier: MIT
#include "app/TSingleLineEdit.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QRegularExpression>

namespace {

// The text before its first CR or LF: a line copied from a terminal ends in
// a line break that the field would hold but not show.
QString FirstLine(const QString& text) {
  static const QRegularExpression lineBreak(QStringLiteral("[\r\n]"));
  return text.left(text.indexOf(lineBreak));
}

}  // namespace

void TSingleLineEdit::PasteFirstLine() {
  if (isReadOnly()) return;
  insert(FirstLine(QGuiApplication::clipboard()->text()));
}

void TSingleLineEdit::keyPressEvent(QKeyEvent* event) {
  // Ctrl+V and Shift+Insert.
  if (event->matches(QKeySequence::Paste)) {
    PasteFirstLine();
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void TSingleLineEdit::contextMenuEvent(QContextMenuEvent* event) {
  // Qt's own menu, German and with its keys, whose "Einfügen" pastes the first line.
  QMenu* menu = createStandardContextMenu();
  // Its entries carry no names; "Einfügen" is the one that Qt ties to the
  // field's paste() slot, by the slot's name.
  for (QAction* action : menu->actions()) {
    if (disconnect(action, SIGNAL(triggered()), this, SLOT(paste()))) {
      connect(action, &QAction::triggered, this, &TSingleLineEdit::PasteFirstLine);
    }
  }
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

void TSingleLineEdit::mouseReleaseEvent(QMouseEvent* event) {
  // The middle button pastes the X selection, which may end in a line break too.
  const QClipboard* clipboard = QGuiApplication::clipboard();
  if (event->button() == Qt::MiddleButton && clipboard->supportsSelection() && !isReadOnly()) {
    deselect();
    insert(FirstLine(clipboard->text(QClipboard::Selection)));
    event->accept();
    return;
  }
  QLineEdit::mouseReleaseEvent(event);
}

void TSingleLineEdit::dropEvent(QDropEvent* event) {
  const QMimeData* dropped = event->mimeData();
  if (!dropped->hasText()) {
    QLineEdit::dropEvent(event);
    return;
  }
  // The same drop with its text cut at the first line break.
  QMimeData firstLine;
  firstLine.setText(FirstLine(dropped->text()));
  QDropEvent cut(event->position(), event->possibleActions(), &firstLine, event->buttons(),
                 event->modifiers(), event->type());
  QLineEdit::dropEvent(&cut);
  event->setDropAction(cut.dropAction());
  event->setAccepted(cut.isAccepted());
}
