// SPDX-License-Identifier: MIT
// The wait cursor for as long as the window is busy with a run.
#pragma once

class TWaitCursor {
 public:
  // Shows the wait cursor at once, also where the window system learns of
  // it only when the program next waits for events (Wayland).
  TWaitCursor();
  ~TWaitCursor();
  TWaitCursor(const TWaitCursor&) = delete;
  TWaitCursor& operator=(const TWaitCursor&) = delete;
};
