// SPDX-License-Identifier: MIT
// What the windows ask of a Wayland compositor beyond what Qt 6.4 offers:
// whether it draws the title bars itself, whether it maximises a window of
// fixed size, and its window menu. Off Wayland every answer is "no" and
// nothing is sent.
#pragma once

#include <QPoint>

class QWidget;

namespace wayland_shell {

// True on Qt's Wayland platforms.
bool OnWayland();

// True where the compositor draws the title bars of windows that do not ask
// to be frameless (it offers server-side decorations, zxdg_decoration_manager_v1,
// as KWin does; weston and mutter leave them to the client). Qt asks for them
// itself for every such window. Asked of the compositor once, so that it can
// be decided before a window is first shown.
bool CompositorDecorates();

// True where the compositor maximises a window of fixed size all the same,
// and ends the connection when the window then keeps its size (weston's
// desktop shell and its Super+Shift+M). Qt applies a configure event bounded
// by the window's size limits and acknowledges it at once, so only a window
// without limits by then can answer in time. mutter and KWin refuse to
// maximise a window whose minimum and maximum size are equal.
bool CompositorMaximisesFixedSize();

// Asks the compositor to open its window menu for the shown top-level window
// of widget, at point (in widget's coordinates), in answer to the input
// event being handled: the press of a mouse button or of a key. Compositors
// without a window menu (weston) ignore it. False where there is nothing to
// ask (not on Wayland, no xdg-shell window).
bool OpenWindowMenu(QWidget* widget, QPoint point);

// Alt+Space on window (a top-level widget) opens the compositor's window menu
// at the window's top-left corner, as on GNOME and KDE, instead of reaching
// the focused control, where Space would press a button. Meant for Wayland,
// where a compositor that has no binding for the key hands it to the client.
void AddWindowMenuKey(QWidget* window);

// Where the compositor draws the frame (KWin), it places a new window centred
// on the screen; one taller than the screen has its title bar above the top
// edge then, out of reach. Such a window (top-level, of fixed size, not yet
// shown) is shown first as high as the screen, so that the compositor places
// its top on the screen, and gets its full height right after its first
// frame: the compositor keeps the top where it placed it and the window
// grows downwards. Does nothing elsewhere.
void KeepTitleBarOnScreen(QWidget* window);

}  // namespace wayland_shell
