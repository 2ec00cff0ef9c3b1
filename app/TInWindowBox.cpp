// SPDX-License-Identifier: MIT
#include "app/TInWindowBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColor>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QFont>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QRect>
#include <QWheelEvent>
#include <QWidget>
#include <algorithm>
#include <initializer_list>
#include <vector>

#include "app/WaylandShell.h"

namespace {

// How much the shade darkens the window around the dialog, and how strongly
// the dialog's edge is drawn in its text colour: visible on a light scheme
// and on a dark one alike.
constexpr float kShadeOpacity = 0.35F;
constexpr float kEdgeOpacity = 0.5F;

// Lies over the blocked part of the window, below the dialog: darkens it and
// takes the mouse's clicks and turns there, so that they reach nothing
// behind it. Draws the dialog's edge around it.
class TShade : public QWidget {
 public:
  TShade(QWidget& window, const QRect& area, const QWidget& dialog)
      : QWidget(&window), dialog_(dialog) {
    setObjectName(QStringLiteral("InWindowShade"));
    setGeometry(area);
  }

 protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    QColor shade(Qt::black);
    shade.setAlphaF(kShadeOpacity);
    painter.fillRect(rect(), shade);
    QColor edge = dialog_.palette().color(QPalette::WindowText);
    edge.setAlphaF(kEdgeOpacity);
    painter.setPen(edge);
    // One pixel around the dialog: a rectangle drawn with a one-pixel pen
    // covers one pixel more to the right and below than the rectangle.
    painter.drawRect(dialog_.geometry().translated(-pos()).adjusted(-1, -1, 0, 0));
  }
  void mousePressEvent(QMouseEvent* event) override { event->accept(); }
  void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
  void mouseDoubleClickEvent(QMouseEvent* event) override { event->accept(); }
  void wheelEvent(QWheelEvent* event) override { event->accept(); }

 private:
  const QWidget& dialog_;
};

// While it lives, the window's controls within area are disabled, its
// buttons outside area (a title bar's minimise and close) too, and the
// window ignores a request to close: nothing acts behind the dialog's back,
// as nothing does in a window that a modal window blocks. The focus goes to
// focus, in the dialog, first: a focused control that is disabled hands the
// focus on to the next one, and a screen reader would announce each control
// on the way. Afterwards each control is enabled again and the focus goes
// back where it was.
class TBlockedWindow : public QObject {
 public:
  TBlockedWindow(QWidget& window, const QRect& area, std::initializer_list<const QWidget*> open,
                 QWidget& focus)
      : window_(window), focus_(window.focusWidget()) {
    focus.setFocus(Qt::OtherFocusReason);
    for (QObject* child : window.children()) {
      auto* control = qobject_cast<QWidget*>(child);
      if (control == nullptr || control->isWindow() ||
          std::find(open.begin(), open.end(), control) != open.end()) {
        continue;
      }
      if (control->geometry().intersects(area)) {
        Disable(control);
      } else {
        for (QAbstractButton* button : control->findChildren<QAbstractButton*>()) Disable(button);
      }
    }
    window.installEventFilter(this);
  }

  ~TBlockedWindow() override {
    window_.removeEventFilter(this);
    for (const QPointer<QWidget>& control : disabled_) {
      if (control) control->setEnabled(true);
    }
    if (focus_) focus_->setFocus(Qt::OtherFocusReason);
  }

  TBlockedWindow(const TBlockedWindow&) = delete;
  TBlockedWindow& operator=(const TBlockedWindow&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &window_ && event->type() == QEvent::Close) {
      event->ignore();
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  // A control that was disabled before stays so afterwards.
  void Disable(QWidget* control) {
    if (!control->isEnabledTo(&window_)) return;
    control->setEnabled(false);
    disabled_.emplace_back(control);
  }

  QWidget& window_;
  QPointer<QWidget> focus_;
  std::vector<QPointer<QWidget>> disabled_;
};

// Where the keyboard goes in the dialog: its default button, else the first
// control that Tab reaches.
QWidget* FirstFocus(QDialog& dialog) {
  for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
    if (button->isDefault()) return button;
  }
  for (QWidget* next = dialog.nextInFocusChain(); next != &dialog && dialog.isAncestorOf(next);
       next = next->nextInFocusChain()) {
    if ((next->focusPolicy() & Qt::TabFocus) != 0 && next->isEnabled()) return next;
  }
  return &dialog;
}

}  // namespace

bool TInWindowBox::Wanted() {
  return wayland_shell::OnWayland();
}

bool TInWindowBox::Exec(QDialog& dialog, QWidget& window, const QRect& area) {
  QWidget* const ownParent = dialog.parentWidget();
  const Qt::WindowFlags ownFlags = dialog.windowFlags();
  // A window of its own takes the application's colours and font; a
  // control inside the window would take the window's (white, Verdana).
  QPalette palette = QApplication::palette(&dialog);
  palette.setResolveMask(~QPalette::ResolveMask{0});
  QFont font = QApplication::font(&dialog);
  font.setResolveMask(QFont::AllPropertiesResolved);

  dialog.setParent(&window, Qt::Widget);
  dialog.setPalette(palette);
  dialog.setFont(font);
  dialog.setAutoFillBackground(true);
  // A dialog that was never moved places itself as it is shown; this one is
  // placed below.
  dialog.move(area.topLeft());
  // A dialog works out its size as it is shown (a message box wraps its
  // text then). Nothing is drawn before the event loop runs again, so a
  // dialog that does not fit is never seen here.
  dialog.show();
  if (dialog.width() > area.width() || dialog.height() > area.height()) {
    dialog.hide();
    dialog.setAutoFillBackground(false);
    dialog.setPalette(QPalette());
    dialog.setFont(QFont());
    dialog.setParent(ownParent, ownFlags);
    return false;
  }
  // Centred over the whole window, title bar and all, as a window system
  // centres a modal window; but within area.
  QRect placed(QPoint(), dialog.size());
  placed.moveCenter(window.rect().center());
  placed.moveTo(std::clamp(placed.left(), area.left(), area.right() + 1 - placed.width()),
                std::clamp(placed.top(), area.top(), area.bottom() + 1 - placed.height()));
  dialog.move(placed.topLeft());

  TShade shade(window, area, dialog);
  shade.show();
  dialog.raise();
  TBlockedWindow blocked(window, area, {&dialog, &shade}, *FirstFocus(dialog));

  // As exec() waits for a modal window: closing the dialog ends the loop.
  QEventLoop loop;
  QObject::connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
  if (dialog.isVisible()) loop.exec(QEventLoop::DialogExec);
  dialog.hide();
  return true;
}
