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

  // True where windows get no title bar from the window system but Qt's own,
  // which offers maximise to every window: Qt's Wayland platforms, unless
  // the compositor draws the title bars itself.
  static bool Needed();

  // Puts a title bar on top of window, a top-level widget of fixed size that
  // has not been shown yet, and takes Qt's away. A window with a layout gets
  // the room for it as a margin above the layout; one without grows by the
  // title bar's height and its controls move down by as much, so that the
  // area below the title bar is the window as it was.
  static TTitleBar* AddTo(QWidget* window, TButtons buttons);

  static constexpr int kHeight = 30;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  TTitleBar(QWidget* window, TButtons buttons);
  void PlaceButtons();

  QToolButton* minimise_ = nullptr;
  QToolButton* close_ = nullptr;
};
