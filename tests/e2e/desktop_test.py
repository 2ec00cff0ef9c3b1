# SPDX-License-Identifier: MIT
"""Drives pellsche-gleichung from outside, over the accessibility bus.

Runs inside a private D-Bus session under Xvfb (see desktop_test.sh): starts
the window program, sets the text of Edit1, presses "Berechnen", reads every
line of ListBox1 and the error box back, and compares them with the lines
that the command-line twin pell prints for the same text. Scrolls the list
and opens context menus with real mouse input through the X server, and
reads the program's resident memory from /proc.

Usage: desktop_test.py WINDOW_PROGRAM PELL_PROGRAM SCREENSHOT
"""

import os
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

TITLE = "Pellsche Gleichung"
EDIT_NAME = "D = "
LIST_NAME = "Kettenbruch und Lösung"
POLL_SECONDS = 0.05
# How long a step may take before the test gives up on it. A bound for a step
# that never happens, not a measure of speed: with every core busy a single
# screenshot or run takes seconds, and a step that is done ends the wait.
TIMEOUT_SECONDS = 60.0
CALL_TIMEOUT_MILLISECONDS = 15000
# The most that the idle window may hold after a run beyond what it held
# before the first.
IDLE_GROWTH_KIB = 64 * 1024

# Inputs whose error message is far too long for any box: it is cut in the
# middle there, with OK on the screen.
LONG_TEXTS = (("3000 digits", "1" * 3000), ("20000 characters", ("Lösung " * 3000)[:20000]))

failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        failures.append(what)
    return condition


def verdict():
    """The exit status of a test: 0 when every check passed."""
    if failures:
        print("%d check(s) failed" % len(failures))
        return 1
    print("all checks passed")
    return 0


def poll(read, accept, seconds=TIMEOUT_SECONDS):
    """Calls read() until accept() takes what it gives or the time is up, and
    returns the last value read, for the check that follows to judge. An
    accessible object can leave the bus while read() asks it for its name or
    extents (GLib.Error): that read gives None, and the next one tries again."""
    deadline = time.monotonic() + seconds
    while True:
        try:
            value = read()
        except GLib.Error:
            value = None
        if accept(value) or time.monotonic() > deadline:
            return value
        time.sleep(POLL_SECONDS)


def wait_for(probe, what):
    """Polls probe() until it gives something true: "Press" is asynchronous,
    and the bus shows every change a moment after the program makes it."""
    result = poll(probe, bool)
    if not result:
        raise AssertionError("timed out waiting for " + what)
    return result


def children(accessible):
    return [accessible.get_child_at_index(i) for i in range(accessible.get_child_count())]


def find(accessible, role, name=None):
    """The first descendant with this role (and name), depth first."""
    for child in children(accessible):
        if child is None:
            continue
        if child.get_role() == role and (name is None or child.get_name() == name):
            return child
        found = find(child, role, name)
        if found is not None:
            return found
    return None


def dump(accessible, depth=0):
    """Prints the tree below accessible, for a failure message."""
    if accessible is None or depth > 6:
        return
    print("     %s%s %r" % ("  " * depth, accessible.get_role_name(), accessible.get_name()))
    for child in children(accessible):
        dump(child, depth + 1)


def application_of(pid):
    desktop = Atspi.get_desktop(0)
    for application in children(desktop):
        if application is not None and application.get_process_id() == pid:
            return application
    return None


def list_lines(list_box):
    """The list's lines, or None for a read that the list changed under:
    while it is being refilled, a line can leave the bus between counting the
    lines and reading one (no child at its index, or GLib.Error from its name)."""
    try:
        list_box.clear_cache()
        lines = children(list_box)
        if any(line is None for line in lines):
            return None
        return [line.get_name() for line in lines]
    except GLib.Error:
        return None


def settled_lines(list_box):
    """The list's lines once two reads in a row agree: what the list holds
    when nothing changes it any more (or the last read when it never settles)."""
    reads = [None]

    def read():
        reads.append(list_lines(list_box))
        return reads[-2:]

    return poll(read, lambda pair: pair is not None and pair[1] is not None
                and pair[0] == pair[1])[1]


def pell_run(pell, text):
    """The lines and the error text of the command-line twin for the text."""
    result = subprocess.run([pell, text], capture_output=True, check=False)
    lines = result.stdout.decode("utf-8").split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    return lines, result.stderr.decode("utf-8").rstrip("\n")


def resident_kib(pid):
    """The resident memory of the process, VmRSS in KiB."""
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise AssertionError("no VmRSS for process %d" % pid)


def centre(accessible):
    extents = Atspi.Component.get_extents(accessible, Atspi.CoordType.SCREEN)
    return extents.x + extents.width // 2, extents.y + extents.height // 2


def pump_events(seconds):
    """Lets GLib's main loop deliver the bus's events for a while."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        while context.iteration(False):
            pass
        time.sleep(0.01)


def open_context_menu(accessible, open_menu=None):
    """Right-clicks the middle of accessible, or calls open_menu(); returns
    the menu's entries as a screen reader reads them, each with whether it is
    enabled, and closes the menu with Escape. Qt shows a popup menu to the bus
    only through the event that it is showing."""
    menus = []

    def on_showing(event):
        try:
            if event.detail1 and event.source.get_role() == Atspi.Role.POPUP_MENU:
                menus.append(event.source)
        except GLib.Error:
            pass  # a popup that closed again before it was asked

    listener = Atspi.EventListener.new(on_showing)
    listener.register("object:state-changed:showing")
    try:
        if open_menu is None:
            x, y = centre(accessible)
            Atspi.generate_mouse_event(x, y, "b3c")
        else:
            open_menu()
        deadline = time.monotonic() + TIMEOUT_SECONDS
        while not menus and time.monotonic() < deadline:
            pump_events(POLL_SECONDS)
    finally:
        listener.deregister("object:state-changed:showing")
    if not menus:
        raise AssertionError("timed out waiting for the context menu")
    menu = menus[0]

    def read_entries():
        return [(item.get_name(), item.get_state_set().contains(Atspi.StateType.ENABLED))
                for item in children(menu) if item is not None
                and item.get_role() == Atspi.Role.MENU_ITEM]

    # The menu can show before its entries are on the bus.
    entries = poll(read_entries, bool) or []
    Atspi.generate_keyboard_event(0xFF1B, None, Atspi.KeySynthType.SYM)  # Escape
    wait_for(lambda: not menu.get_state_set().contains(Atspi.StateType.SHOWING),
             "the context menu to close")
    return entries


def focused_objects(accessible):
    """(role, name) of every object below accessible that reports the focus."""
    found = []
    for child in children(accessible):
        if child is None:
            continue
        if child.get_state_set().contains(Atspi.StateType.FOCUSED):
            found.append((child.get_role_name(), child.get_name()))
        found.extend(focused_objects(child))
    return found


def check_box_announced(window, message, window_event):
    """Listens to the events that a screen reader follows while "Berechnen"
    opens the error box on the field's text: the focus goes from the field
    to OK in one step, OK alone reports it, and the alert above OK gives its
    caption and its text (as a screen reader reads them out on the focus);
    with window_event also as the active window. Closes the box."""
    events = []

    def on_event(event):
        try:
            if event.type.startswith("window:") or event.detail1:
                events.append((event.type, event.source.get_role_name(), event.source.get_name(),
                               event.source))
        except GLib.Error:
            pass  # an object that left the bus before it was asked

    kinds = ["object:state-changed:focused", "window:activate"]
    listener = Atspi.EventListener.new(on_event)
    for kind in kinds:
        listener.register(kind)
    try:
        window.press()
        deadline = time.monotonic() + TIMEOUT_SECONDS
        while not any(name == "OK" for _, _, name, _ in events) and time.monotonic() < deadline:
            pump_events(POLL_SECONDS)
        # Anything that would follow the focus on OK.
        pump_events(0.5)
    finally:
        for kind in kinds:
            listener.deregister(kind)
    steps = [(role, name) for kind, role, name, _ in events if kind.startswith("object:")]
    check(steps == [("push button", "OK")],
          "the focus goes to OK in one step as the box opens (read %r)" % steps)
    focused = focused_objects(window.application)
    check(focused == [("push button", "OK")], "OK alone reports the focus (read %r)" % focused)
    ok = next((source for _, _, name, source in events if name == "OK"), None)
    alert = ok
    while alert is not None and alert.get_role() != Atspi.Role.ALERT:
        alert = alert.get_parent()
    read = window.read_box()
    check(alert is not None and read is not None and alert.get_name() == TITLE
          and read[2] == [message],
          "above OK an alert %r saying %r (read %r)"
          % (TITLE, message, read and (alert and alert.get_name(), read[2])))
    icon = find(read[0], Atspi.Role.IMAGE) if read else None
    check(icon is not None and icon.get_name() == "Fehler",
          "the box's icon is named 'Fehler' (read %r)" % (icon and icon.get_name()))
    if window_event:
        activated = [(role, name) for kind, role, name, _ in events if kind == "window:activate"]
        check(activated == [("alert", TITLE)],
              "the box comes as the active window, an alert %r (read %r)" % (TITLE, activated))
    if read is not None and read[4] is not None:
        Atspi.Action.do_action(read[4], 0)
    wait_for(lambda: window.alert() is None, "the error box to close")


class Window:
    def __init__(self, application):
        self.application = application
        self.frame = wait_for(self.main_window, "the window")
        self.edit = wait_for(lambda: find(self.frame, Atspi.Role.TEXT, EDIT_NAME), "Edit1")
        self.button = wait_for(
            lambda: find(self.frame, Atspi.Role.PUSH_BUTTON, "Berechnen"), "Button1"
        )
        self.list = wait_for(lambda: find(self.frame, Atspi.Role.LIST, LIST_NAME), "ListBox1")

    def main_window(self):
        self.application.clear_cache()
        for child in children(self.application):
            if child is not None and child.get_role() != Atspi.Role.ALERT:
                if child.get_name() == TITLE:
                    return child
        return None

    def text(self):
        return Atspi.Text.get_text(self.edit, 0, -1)

    def set_text(self, text):
        Atspi.EditableText.set_text_contents(self.edit, text)
        wait_for(lambda: self.text() == text, "Edit1 to hold " + repr(text))

    def press(self):
        Atspi.Action.do_action(self.button, 0)

    def wait_for_lines(self, expected, what):
        """Polls the list until it holds the expected lines; returns what it holds."""
        lines = poll(lambda: list_lines(self.list), lambda lines: lines == expected) or []
        if not check(lines == expected, what):
            print("     expected %d lines, read %d" % (len(expected), len(lines)))
            for row, (want, got) in enumerate(zip(expected, lines)):
                if want != got:
                    print("     first difference at line %d: %r != %r" % (row, want, got))
                    break
        return lines

    def first_visible_line(self):
        """The first line whose top lies within the list: the line at the top
        of the view; None while the list changes under the read."""
        try:
            self.list.clear_cache()
            top = Atspi.Component.get_extents(self.list, Atspi.CoordType.SCREEN).y
            for line in children(self.list):
                if line is not None and Atspi.Component.get_extents(
                        line, Atspi.CoordType.SCREEN).y >= top:
                    return line.get_name()
        except GLib.Error:
            pass
        return None

    def scroll_down(self, wheel_clicks):
        x, y = centre(self.list)
        for _ in range(wheel_clicks):
            Atspi.generate_mouse_event(x, y, "b5c")

    def alert(self):
        """The error box: a window of its own, a child of the application;
        on Wayland drawn inside the window, a child of the window."""
        self.application.clear_cache()
        self.frame.clear_cache()
        for child in children(self.application) + children(self.frame):
            try:
                if child is not None and child.get_role() == Atspi.Role.ALERT:
                    return child
            except GLib.Error:
                # The box is closing: its object left the bus after it was listed.
                continue
        return None

    def read_box(self):
        """The error box, its title, the texts of its labels, its extents on
        the screen and its OK button; None while there is no box."""
        box = self.alert()
        if box is None:
            return None
        labels = []
        stack = children(box)
        while stack:
            child = stack.pop(0)
            if child is None:
                continue
            if child.get_role() == Atspi.Role.LABEL and child.get_name():
                labels.append(child.get_name())
            stack.extend(children(child))
        return (box, box.get_name(), labels,
                Atspi.Component.get_extents(box, Atspi.CoordType.SCREEN),
                find(box, Atspi.Role.PUSH_BUTTON, "OK"))

    def read_and_close_box(self, screenshot=None):
        """The title and the text of the error box and its extents on the
        screen; then presses its OK."""
        # The box can be on the bus a moment before its text and its button.
        read = poll(self.read_box,
                    lambda read: read is not None and read[2] and read[4] is not None)
        if read is None or read[4] is None:
            raise AssertionError("timed out waiting for the error box and its OK")
        _, title, labels, extents, ok = read
        if screenshot:
            take_screenshot(extents, screenshot)
        Atspi.Action.do_action(ok, 0)
        wait_for(lambda: self.alert() is None, "the error box to close")
        return title, labels, extents

    def screenshot(self, path):
        take_screenshot(Atspi.Component.get_extents(self.frame, Atspi.CoordType.SCREEN), path)


def take_screenshot(extents, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    geometry = "%dx%d+%d+%d" % (extents.width, extents.height, extents.x, extents.y)
    subprocess.run(
        ["import", "-window", "root", "-crop", geometry, "+repage", path], check=True
    )
    print("     screenshot %s (%s)" % (path, geometry))


def run_solved(window, pell, text, line_count):
    expected, _ = pell_run(pell, text)
    check(len(expected) == line_count, "pell %s gives %d lines" % (text, line_count))
    window.set_text(text)
    window.press()
    window.wait_for_lines(expected, "D = %s: every line as pell prints it" % text)


def run_failing(window, pell, text, lines, message, screenshot=None):
    """Returns the extents of the error box."""
    shown = text if len(text) <= 20 else text[:20] + "…"
    expected, pell_message = pell_run(pell, text)
    check(expected == lines, "pell %s prints %r" % (shown, lines))
    check(pell_message == message, "pell %s reports the box's text" % shown)
    window.set_text(text)
    window.press()
    title, labels, extents = window.read_and_close_box(screenshot)
    check(title == TITLE, "D = %s: the box is captioned %r (read %r)" % (shown, TITLE, title))
    check(labels == [message], "D = %s: the box says %r (read %r)" % (shown, message, labels))
    window.wait_for_lines(lines, "D = %s: the list holds %r" % (shown, lines))
    return extents


def check_window_hints(window):
    """What the X server holds for the window: fixed size, no maximise, centred,
    its icon."""
    result = subprocess.run(
        ["xprop", "-name", TITLE, "WM_NORMAL_HINTS", "_MOTIF_WM_HINTS"],
        capture_output=True, check=False, text=True,
    )
    hints = result.stdout
    check("program specified minimum size: 502 by 511" in hints, "minimum size 502 by 511")
    check("program specified maximum size: 502 by 511" in hints, "maximum size 502 by 511")
    motif = [line for line in hints.splitlines() if line.startswith("_MOTIF_WM_HINTS")]
    if check(len(motif) == 1, "the window has Motif hints"):
        fields = [int(field, 16) for field in motif[0].split("=")[1].split(",")]
        functions, decorations = fields[1], fields[2]
        # Motif bits: functions minimise 0x08, maximise 0x10; decorations
        # minimise 0x20, maximise 0x40.
        check(functions & 0x08 and decorations & 0x20, "a minimise button")
        check(not functions & 0x10 and not decorations & 0x40, "no maximise button")
    extents = Atspi.Component.get_extents(window.frame, Atspi.CoordType.SCREEN)
    centre = (extents.x + extents.width / 2, extents.y + extents.height / 2)
    check(abs(centre[0] - 640) <= 2 and abs(centre[1] - 400) <= 2,
          "centred on the 1280 x 800 screen (centre at %s)" % (centre,))
    icon = subprocess.run(["xprop", "-name", TITLE, "_NET_WM_ICON"],
                          capture_output=True, check=False, text=True).stdout
    check(icon.startswith("_NET_WM_ICON(CARDINAL) = ") and "Icon (" in icon,
          "the window has its icon (%s)" % icon.split("\n")[0])


def check_context_menus(window):
    """Qt's menu of the field in German, and the list's own menu."""
    entries = open_context_menu(window.edit)
    check([name.split("\t")[0] for name, _ in entries] ==
          ["Rückgängig", "Wiederherstellen", "Ausschneiden", "Kopieren", "Einfügen",
           "Löschen", "Alles auswählen"],
          "Edit1's context menu is German (read %r)" % entries)
    entries = open_context_menu(window.list)
    # The right click selects the line under it, which "Kopieren" copies.
    check(entries == [("Kopieren\tStrg+C", True), ("Alles auswählen\tStrg+A", True),
                      ("x kopieren", True), ("y kopieren", True)],
          "the list's context menu offers x and y of the solution (read %r)" % entries)


def check_large_run_after_scrolling(window, pid, before_first_run, pell):
    """A long run after a scrolled list opens at its top, and afterwards the
    idle window gives back what the run took."""
    window.scroll_down(20)
    wait_for(lambda: window.first_visible_line() not in (None, "D = 1018879"),
             "the list to scroll")
    expected, _ = pell_run(pell, "8942509")
    window.set_text("8942509")
    window.press()
    window.wait_for_lines(expected, "D = 8942509: every line as pell prints it")
    top = poll(window.first_visible_line, lambda line: line == "D = 8942509")
    check(top == "D = 8942509",
          "D = 8942509 after a scrolled list: its first line at the top (read %r)" % top)
    # The window idles, as a user reads the result: by then it has given the
    # run's memory back.
    idle = poll(lambda: resident_kib(pid), lambda kib: kib <= before_first_run + IDLE_GROWTH_KIB)
    check(idle <= before_first_run + IDLE_GROWTH_KIB,
          "idle after D = 8942509: %d KiB resident, %d KiB before the first run (at most %d more)"
          % (idle, before_first_run, IDLE_GROWTH_KIB))


def check_long_input_box(window, pell, screenshot):
    """The whole message of a 200-character input, in a box of sensible width."""
    text = "1234567890" * 20
    extents = run_failing(window, pell, text, [], "'%s' ist kein gültiger Integerwert." % text,
                          os.path.join(os.path.dirname(screenshot), "error-box-200-digits.png"))
    check(extents.x >= 0 and extents.x + extents.width <= 1280 and extents.width <= 640,
          "the box of a 200-character input is at most half the screen wide (%d px)"
          % extents.width)


def drive(window, pid, pell, screenshot):
    check(window.frame.get_role() == Atspi.Role.FRAME,
          "the window is announced as a frame (read %r)" % window.frame.get_role_name())
    check_window_hints(window)
    check(window.text() == "1018879", "Edit1 starts with 1018879")
    check(settled_lines(window.list) == [], "the list starts empty")
    before_first_run = resident_kib(pid)

    # The default text, as the window starts: 200 lines.
    expected, _ = pell_run(pell, "1018879")
    check(len(expected) == 200, "pell 1018879 gives 200 lines")
    window.press()
    lines = window.wait_for_lines(expected, "D = 1018879: every line as pell prints it")
    check(lines[:4] == ["D = 1018879", "", "Kettenbruch Wurzel(D) = ",
                        "[1009, 2; 1; 1; 8; 36; 1; 1; 2; 3; 4; 5; 4; 1; 3; 1; 5; 2; 2; "],
          "D = 1018879: the header and the first line of the fraction")
    check("Periodenlänge = 2672" in lines, "D = 1018879: Periodenlänge = 2672")
    window.screenshot(screenshot)
    check_context_menus(window)
    check_large_run_after_scrolling(window, pid, before_first_run, pell)

    run_solved(window, pell, "61", 11)
    check((settled_lines(window.list) or [])[-2:] == [" y = ", "  226153980    "],
          "D = 61: y = 226153980")

    run_failing(window, pell, "abc", [], "'abc' ist kein gültiger Integerwert.")
    window.set_text("abc")
    check_box_announced(window, "'abc' ist kein gültiger Integerwert.", window_event=True)
    # The window is usable again after the box.
    run_solved(window, pell, "61", 11)

    check_long_input_box(window, pell, screenshot)
    run_failing(window, pell, "-5", ["D = -5", "", "Kettenbruch Wurzel(D) = "],
                "Ungültige Gleitkommaoperation.")


def run_window(program, drive_window, extra_environment=None):
    """Starts the window program on the accessibility bus, finds its window
    and calls drive_window(window, pid); ends the program afterwards. Returns
    the exit status of the test. A variable of extra_environment given as
    None is not passed on."""
    Atspi.init()
    # The client library gives up on a call after 0.8 s, and the window
    # answers none while it computes a run: under load even a short run
    # takes longer. A call that still gets no answer raises GLib.Error,
    # which the polls take as "not yet".
    Atspi.set_timeout(CALL_TIMEOUT_MILLISECONDS, CALL_TIMEOUT_MILLISECONDS)
    # The accessibility bus starts on demand; ask for it before the program.
    subprocess.run(
        ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
         "org.a11y.Bus.GetAddress"],
        check=True, stdout=subprocess.DEVNULL,
    )
    environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
    environment.update(extra_environment or {})
    # A variable given as None is taken away.
    environment = {name: value for name, value in environment.items() if value is not None}
    process = subprocess.Popen([program], env=environment)
    try:
        application = wait_for(lambda: application_of(process.pid), "the program on the bus")
        try:
            window = Window(application)
        except AssertionError:
            dump(application)
            raise
        drive_window(window, process.pid)
    except AssertionError as error:
        check(False, str(error))
    finally:
        process.terminate()
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
    return verdict()


def main():
    program, pell, screenshot = sys.argv[1:4]
    return run_window(program, lambda window, pid: drive(window, pid, pell, screenshot))


if __name__ == "__main__":
    sys.exit(main())
