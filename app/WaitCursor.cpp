// SPDX-License-Identifier: MIT
#include "app/WaitCursor.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCursor>

#include "app/WaylandShell.h"

TWaitCursor::TWaitCursor() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Qt's Wayland plugin sets the cursor's surface at once, but the requests
  // wait in the connection's buffer until the event loop is about to sleep,
  // where the plugin sends them. A run keeps the event loop from sleeping
  // until it ends, when the arrow is back: the compositor would see the wait
  // cursor only once the pointer moves and it asks again. The signal that the
  // loop is about to sleep sends them now, without taking any event (a key or
  // a request of a screen reader that would start a second run inside this
  // one). On X11 Qt sends the cursor itself.
  if (wayland_shell::OnWayland()) {
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) {
      emit dispatcher->aboutToBlock();
    }
  }
}

TWaitCursor::~TWaitCursor() {
  QApplication::restoreOverrideCursor();
}
