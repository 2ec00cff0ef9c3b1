// SPDX-License-Identifier: MIT
// The title bar that the program draws itself where the window system leaves
// it to the program (Wayland): the title, minimise and close; no maximise,
// since the windows are of fixed size.
#pragma once

#include <QWidget>

class QToolButton;

class TTitleBar : public QWidget {
  Q_OBJECT

 public:
  enum class TButtons { CloseOnly, MinimiseAndClose };
  // Whether the window stays of the fixed size it was made with, or takes
  // the size the compositor gives it; or whichever the compositor needs.
  enum class TSizing { AsTheCompositorNeeds, Fixed, Free };

  // True where windows get no title bar from the window system but Qt's own,
  // which offers maximise to every window: Qt's Wayland platforms, unless
  // the compositor draws the title bars itself.
  static bool Needed();

  // Puts a title bar on top of window, a top-level widget of fixed size that
  // has not been shown yet, and takes Qt's away. A window with a layout gets
  // the room for it as a margin above the layout; one without grows by the
  // title bar's height and its controls move down by as much, so that the
  // area below the title bar is the window as it was.
  //
  // Where the compositor maximises a window of fixed size all the same (see
  // wayland_shell::CompositorMaximisesFixedSize), the window is bounded by no size once it
  // is shown: it takes whatever size the compositor gives, the bar across
  // its whole width. A window without a layout keeps its controls as they
  // were made, in the middle of the area below the bar.
  static TTitleBar* AddTo(QWidget* window, TButtons buttons,
                          TSizing sizing = TSizing::AsTheCompositorNeeds);

  static constexpr int kHeight = 30;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  TTitleBar(QWidget* window, TButtons buttons);
  void PlaceButtons();
  // Keeps the controls of a window without a layout in the middle of the
  // area below the bar while the window is larger than it was made.
  void CentreControls();
  // The window's edge: between the window's text and its face, with the
  // contrast a control's boundary needs against the face.
  QColor EdgeColour() const;

  QToolButton* minimise_ = nullptr;
  QToolButton* close_ = nullptr;
  bool free_ = false;
  // The area below the bar as made, for a window without a layout, and how
  // far its controls have moved from their places in it.
  QSize controlsArea_;
  QPoint controlsOffset_;
};
