// SPDX-License-Identifier: MIT
#include "app/CompositorSizeRules.h"

#include <wayland-util.h>

#include <QGuiApplication>
#include <QtWaylandClient/QWaylandClientExtension>

namespace {

// weston's desktop shell announces its private interface to every client,
// though only the shell's own client may bind it: its name in the registry
// tells that the shell is weston's desktop shell.
constexpr char kWestonDesktopShell[] = "weston_desktop_shell";

// Finds out whether the compositor announces a global of a name without
// binding it: binding weston's shell interface from another client is a
// protocol error. Qt knows the globals from its first round trip, so the
// answer is there as soon as initialize() has run.
class TAnnouncedGlobal : public QWaylandClientExtension {
 public:
  explicit TAnnouncedGlobal(const char* name) : QWaylandClientExtension(1) {
    interface_.name = name;
    interface_.version = 1;
    initialize();
  }
  const wl_interface* extensionInterface() const override { return &interface_; }
  void bind(wl_registry* /*registry*/, int /*id*/, int /*version*/) override {}

 private:
  wl_interface interface_{};
};

}  // namespace

bool CompositorMaximisesFixedSize() {
  // Elsewhere Qt's Wayland client library has no connection to ask.
  if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return false;
  static const bool maximises = TAnnouncedGlobal(kWestonDesktopShell).isActive();
  return maximises;
}
