// SPDX-License-Identifier: MIT
#include "app/WaylandShell.h"

#include <qpa/qplatformnativeinterface.h>
#include <qpa/qplatformwindow.h>
#include <wayland-client-core.h>
#include <wayland-client-protocol.h>

#include <QEvent>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLibrary>
#include <QPointF>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdint>
#include <set>
#include <string>
#include <type_traits>

#include "wayland-xdg-shell-client-protocol.h"

namespace {

// The calls into libwayland-client, resolved at run time from the library
// that Qt's Wayland plugin has loaded. The program links no Wayland library,
// so that on X11 it needs none installed. Each one does what the inline
// request function of the protocol's generated header would do.
struct TWaylandClient {
  decltype(&wl_display_create_queue) createQueue = nullptr;
  decltype(&wl_event_queue_destroy) destroyQueue = nullptr;
  decltype(&wl_display_roundtrip_queue) roundtripQueue = nullptr;
  decltype(&wl_proxy_create_wrapper) createWrapper = nullptr;
  decltype(&wl_proxy_wrapper_destroy) destroyWrapper = nullptr;
  decltype(&wl_proxy_set_queue) setQueue = nullptr;
  decltype(&wl_proxy_add_listener) addListener = nullptr;
  decltype(&wl_proxy_marshal_flags) marshalFlags = nullptr;
  decltype(&wl_proxy_get_version) version = nullptr;
  decltype(&wl_proxy_destroy) destroy = nullptr;
  const wl_interface* registryInterface = nullptr;
};

// The library's calls, or nullptr where one is missing (not on Wayland).
const TWaylandClient* WaylandClient() {
  static const TWaylandClient* const client = []() -> const TWaylandClient* {
    // Stays loaded for as long as the program runs, as it does for Qt.
    static QLibrary library(QStringLiteral("wayland-client"), 0);
    static TWaylandClient calls;
    bool complete = library.load();
    const auto resolve = [&complete](auto& call, const char* name) {
      call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(library.resolve(name));
      complete = complete && call != nullptr;
    };
    resolve(calls.createQueue, "wl_display_create_queue");
    resolve(calls.destroyQueue, "wl_event_queue_destroy");
    resolve(calls.roundtripQueue, "wl_display_roundtrip_queue");
    resolve(calls.createWrapper, "wl_proxy_create_wrapper");
    resolve(calls.destroyWrapper, "wl_proxy_wrapper_destroy");
    resolve(calls.setQueue, "wl_proxy_set_queue");
    resolve(calls.addListener, "wl_proxy_add_listener");
    resolve(calls.marshalFlags, "wl_proxy_marshal_flags");
    resolve(calls.version, "wl_proxy_get_version");
    resolve(calls.destroy, "wl_proxy_destroy");
    // A variable, not a function: the library exports the interface's description.
    calls.registryInterface =
        reinterpret_cast<const wl_interface*>(library.resolve("wl_registry_interface"));
    return complete && calls.registryInterface != nullptr ? &calls : nullptr;
  }();
  return client;
}

QPlatformNativeInterface* Native() {
  return QGuiApplication::platformNativeInterface();
}

void NoteGlobal(void* data, wl_registry* /*registry*/, uint32_t /*name*/, const char* interface,
                uint32_t /*version*/) {
  static_cast<std::set<std::string>*>(data)->insert(interface);
}

void IgnoreRemovedGlobal(void* /*data*/, wl_registry* /*registry*/, uint32_t /*name*/) {}

// The names of the interfaces that the compositor announces as globals;
// none off Wayland. Qt binds the globals on its own registry and tells
// nobody; a registry of our own, read on a queue of its own, asks the
// compositor once more. Nothing is bound: a name is all that is asked.
std::set<std::string> AnnouncedGlobals() {
  std::set<std::string> announced;
  const TWaylandClient* wayland = WaylandClient();
  auto* display = static_cast<wl_display*>(Native()->nativeResourceForIntegration("wl_display"));
  if (wayland == nullptr || display == nullptr) return announced;
  // The registry's events go to the own queue from its creation on (through
  // a wrapper of the display), so that Qt's queue never sees them and only
  // the roundtrip below dispatches them.
  wl_event_queue* queue = wayland->createQueue(display);
  auto* wrapper = static_cast<wl_proxy*>(wayland->createWrapper(display));
  wayland->setQueue(wrapper, queue);
  wl_proxy* registry =
      wayland->marshalFlags(wrapper, WL_DISPLAY_GET_REGISTRY, wayland->registryInterface,
                            wayland->version(wrapper), 0, nullptr);
  wayland->destroyWrapper(wrapper);
  static const wl_registry_listener listener = {NoteGlobal, IgnoreRemovedGlobal};
  // The library only reads the listener.
  auto* handlers = reinterpret_cast<void (**)()>(const_cast<wl_registry_listener*>(&listener));
  wayland->addListener(registry, handlers, &announced);
  // The compositor announces every global before it answers the roundtrip.
  wayland->roundtripQueue(display, queue);
  wayland->destroy(registry);
  wayland->destroyQueue(queue);
  return announced;
}

// Whether the compositor announces a global of the name; asked of it once.
bool Announces(const char* name) {
  static const std::set<std::string> announced =
      wayland_shell::OnWayland() ? AnnouncedGlobals() : std::set<std::string>();
  return announced.contains(name);
}

// Gives window its full size once its first frame is painted: by a timer
// that runs out after the paint event is handled, so that the frame has gone
// to the compositor before the window grows.
class TGrowAfterFirstFrame : public QObject {
 public:
  TGrowAfterFirstFrame(QWidget* window, QSize full) : QObject(window) {
    grow_.setSingleShot(true);
    grow_.setInterval(0);
    connect(&grow_, &QTimer::timeout, this, [this, window, full] {
      window->removeEventFilter(this);
      window->setFixedSize(full);
    });
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !grow_.isActive()) grow_.start();
    return QObject::eventFilter(watched, event);
  }

 private:
  QTimer grow_;
};

}  // namespace

namespace wayland_shell {

bool OnWayland() {
  return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

bool CompositorDecorates() {
  return Announces("zxdg_decoration_manager_v1");
}

bool CompositorMaximisesFixedSize() {
  // weston's desktop shell announces its private interface to every client,
  // though only the shell's own client may bind it.
  return Announces("weston_desktop_shell");
}

bool OpenWindowMenu(QWidget* widget, QPoint point) {
  QWidget* window = widget->window();
  QWindow* handle = window->windowHandle();
  if (!OnWayland() || handle == nullptr || handle->handle() == nullptr) return false;
  const TWaylandClient* wayland = WaylandClient();
  auto* toplevel =
      static_cast<wl_proxy*>(Native()->nativeResourceForWindow("xdg_toplevel", handle));
  void* seat = Native()->nativeResourceForIntegration("wl_seat");
  if (wayland == nullptr || toplevel == nullptr || seat == nullptr) return false;
  // The serial of the latest press that the seat reported: the one being
  // handled. The compositor ties the menu to it (mutter: to a button press
  // of the pointer on the window).
  const auto serial = static_cast<uint32_t>(
      reinterpret_cast<quintptr>(Native()->nativeResourceForIntegration("serial")));
  // In surface coordinates: Qt's own scale factor (QT_SCALE_FACTOR) lies
  // between the widget's pixels and the surface's; the output's scale does not.
  const qreal scale = handle->devicePixelRatio() / handle->handle()->devicePixelRatio();
  const QPoint at = (QPointF(widget->mapTo(window, point)) * scale).toPoint();
  wayland->marshalFlags(toplevel, XDG_TOPLEVEL_SHOW_WINDOW_MENU, nullptr,
                        wayland->version(toplevel), 0, seat, serial, at.x(), at.y());
  return true;
}

void KeepTitleBarOnScreen(QWidget* window) {
  const QScreen* screen = window->screen();
  if (!CompositorDecorates() || screen == nullptr) return;
  // Room for the compositor's title bar, which the program cannot measure.
  constexpr int kFrameRoom = 48;
  const QSize full = window->size();
  const int fitting = screen->geometry().height() - kFrameRoom;
  if (full.height() <= fitting || fitting <= 0) return;
  window->setFixedHeight(fitting);
  auto* grow = new TGrowAfterFirstFrame(window, full);
  window->installEventFilter(grow);
}

void AddWindowMenuKey(QWidget* window) {
  auto* key = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Space), window);
  // Held down, the key would ask again and again.
  key->setAutoRepeat(false);
  QObject::connect(key, &QShortcut::activated, window,
                   [window] { OpenWindowMenu(window, QPoint(0, 0)); });
}

}  // namespace wayland_shell
