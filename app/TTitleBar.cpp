// SPDX-License-Identifier: MIT
#include "app/TTitleBar.h"

#include <QEvent>
#include <QFocusFrame>
#include <QGuiApplication>
#include <QIcon>
#include <QLayout>
#include <QMargins>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolButton>
#include <QWindow>
#include <algorithm>

#include "app/CompositorSizeRules.h"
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
  return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

TTitleBar* TTitleBar::AddTo(QWidget* window, TButtons buttons, TSizing sizing) {
  // Qt draws no title bar of its own on a frameless window; it ignores
  // frameless while the flags ask for parts of a title bar.
  const Qt::WindowFlags titleBarHints = Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                        Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                                        Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint;
  window->setWindowFlags((window->windowFlags() & ~titleBarHints) | Qt::FramelessWindowHint);
  const bool laidOut = window->layout() != nullptr;
  if (laidOut) {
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
  bar->free_ = sizing == TSizing::Free ||
               (sizing == TSizing::AsTheCompositorNeeds && CompositorMaximisesFixedSize());
  if (!laidOut) bar->controlsArea_ = window->size();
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
  if (watched == parentWidget() && event->type() == QEvent::Resize) CentreControls();
  if (watched == parentWidget() && event->type() == QEvent::WindowTitleChange) update();
  // The limits go within show(), right after the window system's window
  // is made, and so before any configure event that comes after it is
  // handled: Qt applies each configure at its size, bounded by the limits,
  // and acknowledges it at once, so that the frame after a maximised state
  // is of the size that came with it, whenever the widgets follow. Not
  // earlier: a message box fixes its size when it is shown.
  if (watched == parentWidget() && event->type() == QEvent::ShowToParent && free_) {
    parentWidget()->setMinimumSize(0, 0);
    parentWidget()->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  }
  // A message box fixes its size anew on every request of its layout; one
  // of free size keeps the size that the compositor gave it instead, its
  // layout laid out in it.
  if (watched == parentWidget() && event->type() == QEvent::LayoutRequest && free_ &&
      parentWidget()->isVisible() && parentWidget()->layout() != nullptr) {
    parentWidget()->layout()->activate();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void TTitleBar::CentreControls() {
  if (!controlsArea_.isValid()) return;
  QWidget* window = parentWidget();
  // Where the window is smaller than made, the controls keep their places.
  const QPoint offset(std::max(0, (window->width() - controlsArea_.width()) / 2),
                      std::max(0, (window->height() - controlsArea_.height()) / 2));
  const QPoint shift = offset - controlsOffset_;
  if (shift.isNull()) return;
  controlsOffset_ = offset;
  for (QObject* child : window->children()) {
    auto* control = qobject_cast<QWidget*>(child);
    // A focus frame follows the control that it frames by itself.
    if (control == nullptr || control == this || control->isWindow() ||
        qobject_cast<QFocusFrame*>(control) != nullptr) {
      continue;
    }
    control->move(control->pos() + shift);
  }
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
  event->accept();
}

void TTitleBar::mouseDoubleClickEvent(QMouseEvent* event) {
  // Elsewhere a double click on the title bar maximises; this window keeps its size.
  event->accept();
}
