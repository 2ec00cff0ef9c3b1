// SPDX-License-Identifier: MIT
#include "app/TTitleBar.h"

#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QMargins>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolButton>
#include <QWindow>
#include <algorithm>

#include "app/WaylandShell.h"
#include "app/WindowTexts.h"

namespace {

constexpr int kButtonSize = 22;
constexpr int kIconSize = 16;
constexpr int kSideRoom = 6;
// The buttons' centres, counted from the right edge. Close and minimise stay
// where Qt's own title bar puts them; where it puts maximise is plain title
// bar here, and a click there does nothing.
constexpr int kCloseCentre = 16;
constexpr int kMinimiseCentre = 64;

QToolButton* TitleButton(QWidget* bar, QStyle::StandardPixmap icon, const QString& name) {
  auto* button = new QToolButton(bar);
  button->setIcon(bar->style()->standardIcon(icon, nullptr, bar));
  button->setAutoRaise(true);
  button->setFocusPolicy(Qt::NoFocus);
  button->setFixedSize(kButtonSize, kButtonSize);
  button->setToolTip(name);
  button->setAccessibleName(name);
  return button;
}

}  // namespace

bool TTitleBar::Needed() {
  // Where the compositor draws title bars, it draws one without maximise for
  // a window of fixed size (KWin), and Qt draws none.
  return wayland_shell::OnWayland() && !wayland_shell::CompositorDecorates();
}

TTitleBar* TTitleBar::AddTo(QWidget* window, TButtons buttons) {
  // Qt draws no title bar of its own on a frameless window; it ignores
  // frameless while the flags ask for parts of a title bar.
  const Qt::WindowFlags titleBarHints = Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                        Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                                        Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint;
  window->setWindowFlags((window->windowFlags() & ~titleBarHints) | Qt::FramelessWindowHint);
  if (window->layout() != nullptr) {
    window->setContentsMargins(window->contentsMargins() + QMargins(0, kHeight, 0, 0));
  } else {
    const QSize size = window->size();
    for (QObject* child : window->children()) {
      auto* control = qobject_cast<QWidget*>(child);
      if (control != nullptr && !control->isWindow())
        control->move(control->pos() + QPoint(0, kHeight));
    }
    window->setFixedSize(size.width(), size.height() + kHeight);
  }
  auto* bar = new TTitleBar(window, buttons);
  bar->setGeometry(0, 0, window->width(), kHeight);
  bar->PlaceButtons();
  window->installEventFilter(bar);
  return bar;
}

TTitleBar::TTitleBar(QWidget* window, TButtons buttons) : QWidget(window) {
  setObjectName(QStringLiteral("TitleBar"));
  if (buttons == TButtons::MinimiseAndClose) {
    minimise_ =
        TitleButton(this, QStyle::SP_TitleBarMinButton, QString::fromUtf8(window_texts::kMinimise));
    connect(minimise_, &QToolButton::clicked, window, &QWidget::showMinimized);
  }
  close_ =
      TitleButton(this, QStyle::SP_TitleBarCloseButton, QString::fromUtf8(window_texts::kClose));
  connect(close_, &QToolButton::clicked, window, &QWidget::close);
}

void TTitleBar::PlaceButtons() {
  const int top = (kHeight - kButtonSize) / 2;
  close_->move(width() - kCloseCentre - kButtonSize / 2, top);
  if (minimise_ != nullptr) minimise_->move(width() - kMinimiseCentre - kButtonSize / 2, top);
}

bool TTitleBar::eventFilter(QObject* watched, QEvent* event) {
  // A window laid out by its layout gets its width only when shown.
  if (watched == parentWidget() && event->type() == QEvent::Resize) {
    setGeometry(0, 0, parentWidget()->width(), kHeight);
    PlaceButtons();
  }
  if (watched == parentWidget() && event->type() == QEvent::WindowTitleChange) update();
  return QWidget::eventFilter(watched, event);
}

void TTitleBar::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Button));
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawLine(0, height() - 1, width() - 1, height() - 1);
  const QIcon icon = window()->windowIcon();
  if (!icon.isNull()) {
    icon.paint(&painter, QRect(kSideRoom, (kHeight - kIconSize) / 2, kIconSize, kIconSize));
  }
  // The title centred between the icon and the buttons, cut off with an
  // ellipsis where it does not fit.
  const int iconSide = kSideRoom + kIconSize + kSideRoom;
  const int buttonSide =
      (minimise_ != nullptr ? kMinimiseCentre : kCloseCentre) + kButtonSize / 2 + kSideRoom;
  const int room = width() - 2 * std::max(iconSide, buttonSide);
  const QRect titleArea((width() - room) / 2, 0, room, kHeight);
  painter.setPen(palette().color(QPalette::ButtonText));
  painter.drawText(titleArea, Qt::AlignCenter,
                   fontMetrics().elidedText(window()->windowTitle(), Qt::ElideRight, room));
}

void TTitleBar::mousePressEvent(QMouseEvent* event) {
  // Dragging the title bar moves the window, as the user asks; the window
  // system does the moving.
  if (event->button() == Qt::LeftButton && window()->windowHandle() != nullptr) {
    window()->windowHandle()->startSystemMove();
  }
  // A right click opens the compositor's window menu, as on a title bar that
  // the compositor draws; on the press, whose serial the compositor checks.
  if (event->button() == Qt::RightButton) {
    wayland_shell::OpenWindowMenu(this, event->position().toPoint());
  }
  event->accept();
}

void TTitleBar::mouseDoubleClickEvent(QMouseEvent* event) {
  // Elsewhere a double click on the title bar maximises; this window keeps its size.
  event->accept();
}
