// SPDX-License-Identifier: MIT
// A dialog shown inside its window's own surface instead of as a window of
// its own: centred over the window, the window's controls dimmed and blocked
// behind it, the keyboard in the dialog. For window systems that leave a
// program's modal window to the compositor's own placement and focus rules
// (Wayland: a compositor places a new window where it likes, and hands the
// keyboard to whichever window was clicked last); inside the window neither
// is the compositor's business.
#pragma once

class QDialog;
class QRect;
class QWidget;

class TInWindowBox {
 public:
  // True where the program's modal windows should be shown inside their
  // window: on Qt's Wayland platforms, whoever draws the title bar.
  static bool Wanted();

  // Runs dialog, a dialog not shown yet, inside window, a top-level widget, as
  // exec() runs a modal window: returns once the dialog is closed. area, in
  // the window's coordinates, is the part of the window that the dialog may
  // cover: the dialog is centred over the window as far as area allows, and
  // every control within area is blocked while it is open. Outside area (a
  // title bar) only the buttons are blocked, and the window does not close.
  // The dialog takes the application's colours and font, not the window's.
  // Returns false, the dialog hidden and a window again, where the dialog does
  // not fit into area (a long message): the caller shows it as a window then.
  static bool Exec(QDialog& dialog, QWidget& window, const QRect& area);
};
