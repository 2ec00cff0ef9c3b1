// SPDX-License-Identifier: MIT
#include "app/TTitleBar.h"

#include <QEvent>
#include <QFocusFrame>
#include <QGuiApplication>
#include <QIcon>
#include <QLayout>
#include <QMargins>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolButton>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "app/Contrast.h"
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
// The glyphs' size, as that of the style's title bar pixmaps.
constexpr int kGlyphSize = 10;
// What normal text needs against its background to be read (the ratio of the
// two relative luminances, each plus 0.05), with room for rounding: the
// glyphs of an inactive window, the title then and the line below the bar.
constexpr double kDimmedContrast = 4.8;
// The window's edge against the window's face: a boundary needs 3 : 1
// against what lies beside it, and the edge lies beside an unknown desktop
// too. Far from the face (dark on a light window, light on a dark one), it
// parts the window from a desktop like its face, and the face parts it from
// a desktop like the edge; a mid-grey desktop still differs from both.
constexpr double kEdgeContrast = 7.0;

// A line's width in device pixels: one pixel of the window, made whole.
int LineWidth(qreal devicePixelRatio) {
  return std::max(1, static_cast<int>(std::lround(devicePixelRatio)));
}

// The window's edge, a line of LineWidth inside its border, drawn by the
// painter in device pixels. Weston and mutter draw no border or shadow
// around a window that draws its own title bar: without the edge a light
// window on a light desktop (or a dark one on a dark) has none. A shadow
// would need a surface larger than the window, transparent around it, with
// an input region and a window geometry that leave the margin out, which
// Qt 6.4 offers a frameless window no way to say; without them the
// compositor would place, centre and snap the shadow as part of the window.
void PaintEdge(QPainter& painter, const QSize& deviceSize, int lineWidth, const QColor& colour) {
  const int width = deviceSize.width();
  const int height = deviceSize.height();
  painter.fillRect(0, 0, width, lineWidth, colour);
  painter.fillRect(0, height - lineWidth, width, lineWidth, colour);
  painter.fillRect(0, 0, lineWidth, height, colour);
  painter.fillRect(width - lineWidth, 0, lineWidth, height, colour);
}

// The window's size in device pixels, as Qt rounds it for the buffer.
QSize DeviceSize(const QWidget* window) {
  return (QSizeF(window->size()) * window->devicePixelRatioF()).toSize();
}

// A painter on widget that draws in the window's device pixels: a whole
// coordinate there is a whole pixel of the window's buffer, also where the
// widget's own origin falls between two (at the scale 1.5 say).
void PaintInDevicePixels(QPainter& painter, const QWidget* widget) {
  const qreal ratio = widget->devicePixelRatioF();
  const QPointF origin = QPointF(widget->mapTo(widget->window(), QPoint(0, 0))) * ratio;
  painter.scale(1 / ratio, 1 / ratio);
  painter.translate(std::floor(origin.x()) - origin.x(), std::floor(origin.y()) - origin.y());
  painter.setRenderHint(QPainter::Antialiasing, false);
}

// A button of the title bar, its glyph drawn pixel by pixel at every scale:
// the style's pixmaps are small and turn soft when scaled.
class TBarButton : public QToolButton {
 public:
  enum class TGlyph { Minimise, Close };

  TBarButton(QWidget* bar, TGlyph glyph, const QString& name) : QToolButton(bar), glyph_(glyph) {
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(kButtonSize, kButtonSize);
    setToolTip(name);
    setAccessibleName(name);
  }

 protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    const QColor bar = palette().color(QPalette::Button);
    const QColor text = palette().color(QPalette::ButtonText);
    if (isDown() || underMouse()) {
      painter.setRenderHint(QPainter::Antialiasing);
      painter.setPen(Qt::NoPen);
      painter.setBrush(Mix(bar, text, isDown() ? 0.25 : 0.12));
      painter.drawRoundedRect(QRectF(rect()), 4, 4);
    }
    const QColor glyph =
        window()->isActiveWindow() ? text : WithContrast(bar, text, kDimmedContrast);
    PaintInDevicePixels(painter, this);
    const qreal ratio = devicePixelRatioF();
    const int stroke = LineWidth(ratio);
    // The glyph's steps: the diagonals of the cross go one pixel across per
    // pixel down, each a stroke wide; the minimise line is as wide.
    const int steps = std::max(2, static_cast<int>(std::lround(kGlyphSize * ratio)) - stroke + 1);
    const int side = steps + stroke - 1;
    const QPointF origin = QPointF(mapTo(window(), QPoint(0, 0))) * ratio;
    const QPointF shift(origin.x() - std::floor(origin.x()), origin.y() - std::floor(origin.y()));
    const int left = static_cast<int>(std::floor(kButtonSize * ratio / 2 + shift.x() - side / 2.0));
    const int top = static_cast<int>(std::floor(kButtonSize * ratio / 2 + shift.y() - side / 2.0));
    if (glyph_ == TGlyph::Minimise) {
      painter.fillRect(left, top + (side - stroke) / 2, side, stroke, glyph);
      return;
    }
    for (int step = 0; step < steps; ++step) {
      painter.fillRect(left + step, top + step, stroke, stroke, glyph);
      painter.fillRect(left + steps - 1 - step, top + step, stroke, stroke, glyph);
    }
  }

 private:
  TGlyph glyph_;
};

}  // namespace

bool TTitleBar::Needed() {
  // Where the compositor draws title bars, it draws one without maximise for
  // a window of fixed size (KWin), and Qt draws none.
  return wayland_shell::OnWayland() && !wayland_shell::CompositorDecorates();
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
  bar->free_ = sizing == TSizing::Free || (sizing == TSizing::AsTheCompositorNeeds &&
                                           wayland_shell::CompositorMaximisesFixedSize());
  if (!laidOut) bar->controlsArea_ = window->size();
  bar->setGeometry(0, 0, window->width(), kHeight);
  bar->PlaceButtons();
  window->installEventFilter(bar);
  return bar;
}

TTitleBar::TTitleBar(QWidget* window, TButtons buttons) : QWidget(window) {
  setObjectName(QStringLiteral("TitleBar"));
  if (buttons == TButtons::MinimiseAndClose) {
    minimise_ = new TBarButton(this, TBarButton::TGlyph::Minimise,
                               QString::fromUtf8(window_texts::kMinimise));
    connect(minimise_, &QToolButton::clicked, window, &QWidget::showMinimized);
  }
  close_ = new TBarButton(this, TBarButton::TGlyph::Close, QString::fromUtf8(window_texts::kClose));
  connect(close_, &QToolButton::clicked, window, &QWidget::close);
}

void TTitleBar::PlaceButtons() {
  const int top = (kHeight - kButtonSize) / 2;
  close_->move(width() - kCloseCentre - kButtonSize / 2, top);
  if (minimise_ != nullptr) minimise_->move(width() - kMinimiseCentre - kButtonSize / 2, top);
}

bool TTitleBar::eventFilter(QObject* watched, QEvent* event) {
  QWidget* window = parentWidget();
  if (watched != window) return QWidget::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::Resize:
      // A window laid out by its layout gets its width only when shown.
      setGeometry(0, 0, window->width(), kHeight);
      PlaceButtons();
      CentreControls();
      break;
    case QEvent::WindowTitleChange:
      update();
      break;
    case QEvent::ShowToParent:
      // The limits go within show(), right after the window system's window
      // is made, and so before any configure event that comes after it is
      // handled: Qt applies each configure at its size, bounded by the
      // limits, and acknowledges it at once, so that the frame after a
      // maximised state is of the size that came with it, whenever the
      // widgets follow. Not earlier: a message box fixes its size when it is
      // shown.
      if (free_) {
        window->setMinimumSize(0, 0);
        window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
      }
      break;
    case QEvent::LayoutRequest:
      // A message box fixes its size anew on every request of its layout;
      // one of free size keeps the size that the compositor gave it instead,
      // its layout laid out in it.
      if (free_ && window->isVisible() && window->layout() != nullptr) {
        window->layout()->activate();
        return true;
      }
      break;
    case QEvent::ActivationChange:
      // Title and glyphs dim while another window is active.
      update();
      for (QWidget* button : {static_cast<QWidget*>(minimise_), static_cast<QWidget*>(close_)}) {
        if (button != nullptr) button->update();
      }
      break;
    case QEvent::Paint: {
      // The window's edge, over what the window paints of itself; its
      // controls keep off the border, and the title bar draws its own part
      // of the edge.
      static_cast<QObject*>(window)->event(event);
      QPainter painter(window);
      PaintInDevicePixels(painter, window);
      PaintEdge(painter, DeviceSize(window), LineWidth(devicePixelRatioF()), EdgeColour());
      return true;
    }
    default:
      break;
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

QColor TTitleBar::EdgeColour() const {
  const QPalette& colours = parentWidget()->palette();
  return WithContrast(colours.color(QPalette::Window), colours.color(QPalette::WindowText),
                      kEdgeContrast);
}

void TTitleBar::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  const QColor bar = palette().color(QPalette::Button);
  const QColor text = palette().color(QPalette::ButtonText);
  const QColor dimmed = WithContrast(bar, text, kDimmedContrast);
  painter.fillRect(rect(), bar);
  // The line below the bar and the window's edge around it, in whole pixels
  // of the window.
  painter.save();
  PaintInDevicePixels(painter, this);
  const int lineWidth = LineWidth(devicePixelRatioF());
  const QSize deviceSize(DeviceSize(window()).width(),
                         static_cast<int>(std::floor(kHeight * devicePixelRatioF())));
  painter.fillRect(0, deviceSize.height() - lineWidth, deviceSize.width(), lineWidth, dimmed);
  PaintEdge(painter, deviceSize + QSize(0, lineWidth), lineWidth, EdgeColour());
  painter.restore();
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
  painter.setPen(window()->isActiveWindow() ? text : dimmed);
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
