// SPDX-License-Identifier: MIT
// An input field that holds one line: pasted or dropped text is cut at its
// first line break, as single-line fields on the desktop do.
#pragma once

#include <QLineEdit>

class TSingleLineEdit : public QLineEdit {
  Q_OBJECT

 public:
  using QLineEdit::QLineEdit;

  // The clipboard's text up to its first line break, in place of the selection.
  void PasteFirstLine();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void dropEvent(QDropEvent* event) override;
};
