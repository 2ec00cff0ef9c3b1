// SPDX-License-Identifier: MIT
// What the Wayland compositor does with a window of fixed size.
#pragma once

// True where the compositor maximises a window whose minimum and maximum
// size are equal, and insists on the size it gives: weston's desktop shell.
// Its maximise key sends such a window the maximised state with the size of
// the free area, and weston ends the connection when the next frame is not
// of exactly that size. mutter and KWin offer no maximise for such a window.
// Only to be asked on Qt's Wayland platforms, after the application object
// exists.
bool CompositorMaximisesFixedSize();
