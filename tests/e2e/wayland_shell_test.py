# SPDX-License-Identifier: MIT
"""The window's title bar and window menu as each Wayland compositor has them.

Runs inside a private D-Bus session under Xvfb (desktop_test.sh), the
compositor nested in the X server, the program without DISPLAY on Wayland,
its own Wayland log (WAYLAND_DEBUG) in a file, read for the requests it sends.

kwin:   KWin draws the title bars (it offers server-side decorations): the
        window and the error box have KWin's frame and no own bar; KWin still
        refuses to maximise them; Alt+Space opens KWin's window menu and
        presses no button; at QT_SCALE_FACTOR=2, where the window is taller
        than the screen, KWin's title bar is on the screen.
weston: the own bar; a right press on it asks for the window menu with the
        press's serial at the pressed point, at scale 1 and 2; Alt+Space asks for it with the
        key's serial and presses no button, in the window and in the error
        box (weston has no window menu).
mutter: the own bar; the right press as on weston. Alt+Space is mutter's own
        key; it presses no button either.

Usage: wayland_shell_test.py kwin|weston|mutter PROGRAM PELL SCREENSHOT_PREFIX
Exit status 77 (skipped) when the compositor does not start here.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

import wayland_test  # noqa: E402
from desktop_test import (check, find, poll, run_solved, run_window,  # noqa: E402
                          verdict, wait_for)
from wayland_test import SKIPPED, in_compositor, running, xdotool  # noqa: E402

CLIENT_WIDTH, CLIENT_HEIGHT = 502, 511
OWN_BAR_BUTTONS = ("Minimieren", "Schließen")
OWN_BAR_HEIGHT = 30
# Where the right press hits the own bar, from the frame's top-left corner.
PRESS_AT = (150, 14)
# evdev's codes of the right button and of the space bar.
RIGHT_BUTTON, SPACE_KEY = 273, 57

MENU_REQUEST = re.compile(
    r"-> xdg_toplevel@\d+\.show_window_menu\(wl_seat@\d+, (\d+), (-?\d+), (-?\d+)\)")
BUTTON_PRESS = re.compile(r"wl_pointer@\d+\.button\((\d+), \d+, %d, 1\)" % RIGHT_BUTTON)
KEY_PRESS = re.compile(r"wl_keyboard@\d+\.key\((\d+), \d+, %d, 1\)" % SPACE_KEY)


class WaylandLog:
    """The program's standard error with WAYLAND_DEBUG=1: every message it
    sends and receives. A wrapper keeps the program's process id, by which
    the accessibility bus finds it."""

    def __init__(self, program, folder):
        self.path = os.path.join(folder, "wayland.log")
        self.program = os.path.join(folder, "program")
        with open(self.program, "w") as script:
            script.write('#!/bin/sh\nexec "%s" 2>"%s"\n' % (program, self.path))
        os.chmod(self.program, 0o755)

    def text(self):
        try:
            with open(self.path, encoding="utf-8", errors="replace") as log:
                return log.read()
        except FileNotFoundError:
            return ""

    def tail(self, since):
        """What the compositor told the program of its input after offset
        since, and the window menu requests: for a failure message."""
        wanted = re.compile(r"wl_(pointer|keyboard)@\d+\.(enter|leave|button|key)\(|show_window_menu")
        for line in self.text()[since:].splitlines():
            if wanted.search(line):
                print("     " + line.strip())

    def menu_request(self, since, press):
        """The first window menu request after offset since, as (serial, x,
        y, the serial of the last press before it that press matches)."""
        text = self.text()
        request = MENU_REQUEST.search(text, since)
        if request is None:
            return None
        presses = press.findall(text, 0, request.start())
        return (int(request.group(1)), int(request.group(2)), int(request.group(3)),
                int(presses[-1]) if presses else None)


def raw_shot(screen):
    """A screenshot without moving the pointer (while a button is held)."""
    with tempfile.NamedTemporaryFile(suffix=".png") as png:
        subprocess.run(["import", "-window", "root", png.name], check=True)
        from PIL import Image
        image = Image.open(png.name).convert("RGB")
        image.load()
    return image.crop((0, 0, screen.width, screen.height))


def settled_shot(screen, what):
    """The screen once two screenshots in a row agree: the compositor has
    shown the latest frames. KWin's empty screen stays black, so the wait of
    wayland_test for a drawn background does not fit it."""
    shots = [screen.shot()]

    def settled():
        shots.append(screen.shot())
        return screen.difference(shots[-2], shots[-1]) is None

    wait_for(settled, what)
    return shots[-1]


def own_bar_buttons(accessible):
    return [name for name in OWN_BAR_BUTTONS
            if find(accessible, Atspi.Role.PUSH_BUTTON, name) is not None]


def focused(accessible):
    return accessible.get_state_set().contains(Atspi.StateType.FOCUSED)


def check_alt_space(window, screen, log, expect_menu, expect_request):
    """Alt+Space with "Berechnen" focused and "abc" in the field, where a
    press would open the error box. Tab afterwards moves the focus on to the
    field: once it arrives, Alt+Space has been handled before it."""
    earlier = settled_shot(screen, "the window before the new text")
    window.set_text("abc")
    Atspi.Component.grab_focus(window.button)
    wait_for(lambda: focused(window.button), "Berechnen to take the focus")
    # The bus shows the focus before the compositor shows the frame that
    # draws it, and KWin can take half a second for it: a screenshot at once
    # can still show the field's old text, which would count as a window
    # menu that opens and never closes.
    wait_for(lambda: screen.difference(earlier, screen.shot()),
             "the new text and focus on the screen")
    before = settled_shot(screen, "the window with the focus on Berechnen")
    since = len(log.text()) if log else 0
    # Held until the request is sent, as a hand holds a key for a moment:
    # Qt 6.4 sends the serial of the latest input it has read when the key is
    # handled, the release's once it has read the release as well.
    xdotool("keydown", "alt+space")
    try:
        if expect_request:
            request = poll(lambda: log.menu_request(since, KEY_PRESS), bool)
            if not check(request is not None and request[0] == request[3],
                         "Alt+Space asks for the window menu with the key's serial: %r"
                         % (request,)):
                log.tail(since)
        if expect_menu:
            menu = wait_for(lambda: screen.difference(before, screen.shot()),
                            "the compositor's window menu")
            print("     the window menu: %r" % (menu,))
            check(True, "Alt+Space opens the compositor's window menu")
    finally:
        xdotool("keyup", "alt+space")
    if expect_menu:
        xdotool("key", "Escape")
        wait_for(lambda: screen.difference(before, screen.shot()) is None,
                 "the window menu to close")
    xdotool("key", "Tab")
    poll(lambda: focused(window.edit) or window.alert() is not None, bool)
    box = window.alert()
    if box is not None:
        window.read_and_close_box()
    check(box is None and focused(window.edit),
          "Alt+Space presses no button; Tab goes on to the field")


def check_right_press(window, pid, screen, frame, log, screenshot, scale=1):
    """A right press on the own bar asks for the window menu at the pressed
    point, with the serial of the press."""
    left, top, _, _ = frame
    since = len(log.text())
    xdotool("mousemove", str(left + PRESS_AT[0]), str(top + PRESS_AT[1]), "mousedown", "3")
    try:
        request = poll(lambda: log.menu_request(since, BUTTON_PRESS), bool)
        raw_shot(screen).save(screenshot)
        print("     screenshot %s, the right button held on the bar" % screenshot)
    finally:
        xdotool("mouseup", "3")
    if not check(request is not None and request[0] == request[3],
                 "the right press asks for the window menu with the press's serial: %r"
                 % (request,)):
        log.tail(since)
    if scale == 1:
        check(request is not None and request[1:3] == PRESS_AT,
              "the menu is asked for at the pressed point %r: %r" % (PRESS_AT, request))
    else:
        # The frame's top can lie under weston's panel, which the screenshots
        # leave out: its left edge is known, and the point lies on the bar.
        check(request is not None and request[1] == PRESS_AT[0] and
              0 <= request[2] < OWN_BAR_HEIGHT * scale,
              "at scale %d the menu is asked for at the pressed point in surface "
              "coordinates, %d from the left, on the bar: %r" % (scale, PRESS_AT[0], request))
    xdotool("key", "Escape")
    check(running(pid), "the program still runs after the request")


def drive_own_bar(name, window, pid, pell, screen, base, log, prefix):
    frame, _ = screen.changed_area(base, "the window on the screen")
    print("     the window's frame: %r" % (frame,))
    check(own_bar_buttons(window.frame) == list(OWN_BAR_BUTTONS),
          "%s leaves the title bar to the window: the own bar's buttons are there" % name)
    # A click into the empty list first, as a user starts: the compositor
    # activates the window, and the list's focus shows that input arrives.
    left, top, right, bottom = frame
    xdotool("mousemove", str((left + right) // 2), str((top + bottom) // 2), "click", "1")
    wait_for(lambda: focused(window.list), "the list to take the focus after a click")
    check_right_press(window, pid, screen, frame, log, prefix + "-right-press.png")
    check_alt_space(window, screen, log, expect_menu=False, expect_request=(name == "weston"))
    if name == "weston":
        check_alt_space_in_box(window, log)
    run_solved(window, pell, "61", 11)


def check_alt_space_in_box(window, log):
    """Alt+Space in the error box asks for the window menu and leaves its
    focused OK alone: the box stays open."""
    window.set_text("abc")
    window.press()
    wait_for(lambda: window.read_box() and window.read_box()[4], "the error box and its OK")
    since = len(log.text())
    xdotool("keydown", "alt+space")
    try:
        request = poll(lambda: log.menu_request(since, KEY_PRESS), bool)
    finally:
        xdotool("keyup", "alt+space")
    check(request is not None and request[0] == request[3],
          "Alt+Space in the error box asks for the window menu: %r" % (request,))
    if check(window.alert() is not None, "Alt+Space leaves the error box open"):
        window.read_and_close_box()


def drive_kwin(window, pid, pell, screen, base, prefix):
    frame, shot = screen.changed_area(base, "the window on the screen")
    left, top, right, bottom = frame
    bar = bottom - top - CLIENT_HEIGHT
    print("     the window's frame: %r, KWin's title bar %d px" % (frame, bar))
    shot.crop(frame).save(prefix + ".png")
    print("     screenshot %s" % (prefix + ".png"))
    check(right - left >= CLIENT_WIDTH and bar > 0,
          "KWin draws its frame with a title bar above the window")
    check(own_bar_buttons(window.frame) == [], "the window has no own title bar")
    # KWin's bar: a double click there and Meta+PageUp maximise elsewhere.
    xdotool("mousemove", str((left + right) // 2), str(top + bar // 2),
            "click", "--repeat", "2", "--delay", "80", "1")
    xdotool("key", "super+Page_Up")
    check_alt_space(window, screen, None, expect_menu=True, expect_request=False)
    run_solved(window, pell, "61", 11)
    after, _ = screen.changed_area(base, "the window after the clicks")
    check(after == frame, "KWin keeps the window's place and size: %r, before %r" % (after, frame))
    window.set_text("abc")
    window.press()
    box = wait_for(window.alert, "the error box")
    buttons = poll(lambda: own_bar_buttons(box), lambda names: True)
    window.read_and_close_box()
    check(buttons == [], "the error box has no own title bar either: %r" % (buttons,))
    check(running(pid), "the program still runs")
    return frame, shot


def check_kwin_at_scale_2(program, screen, base, frame, shot, prefix):
    """At QT_SCALE_FACTOR=2 the window is taller than the screen: the top of
    KWin's frame must still be on it, so that the bar can move the window.
    The bar's strip left of the title looks as at scale 1."""
    left, top, _, _ = frame
    strip = lambda image, x, y: image.crop((x + 30, y + 3, x + 60, y + 10)).convert("L")
    expected = strip(shot, left, top).getextrema()

    def drive(window, pid):
        scaled, scaled_shot = screen.changed_area(base, "the scaled window on the screen")
        print("     the scaled window's frame: %r" % (scaled,))
        scaled_shot.crop((0, 0, screen.width, min(screen.height, 200))).save(prefix + "-scale-2.png")
        found = strip(scaled_shot, scaled[0], scaled[1]).getextrema()
        check(abs(found[0] - expected[0]) <= 8 and abs(found[1] - expected[1]) <= 8,
              "at scale 2 KWin's title bar is on the screen (grey %r, at scale 1 %r)"
              % (found, expected))

    return run_window(program, drive, {"DISPLAY": None, "QT_QPA_PLATFORM": None,
                                       "WAYLAND_DISPLAY": screen.socket, "QT_SCALE_FACTOR": "2"})


def prepare_kwin():
    """KWin starts only from a copy of its binary, which has no file
    capability, found first on PATH by kwin_wayland_wrapper. False where
    KWin is not installed."""
    kwin, wrapper = shutil.which("kwin_wayland"), shutil.which("kwin_wayland_wrapper")
    if kwin is None or wrapper is None:
        return False
    folder = tempfile.mkdtemp(dir=os.environ["XDG_RUNTIME_DIR"])
    shutil.copy(kwin, folder)  # the mode only, not the capability
    os.environ["PATH"] = folder + os.pathsep + os.environ["PATH"]
    wayland_test.COMPOSITORS["kwin"] = (
        [wrapper, "--x11-display", os.environ["DISPLAY"], "--width", "1280", "--height", "800"],
        (1280, 800), 0)
    return True


def main():
    name, program, pell, prefix = sys.argv[1:5]
    os.makedirs(os.path.dirname(prefix), exist_ok=True)
    if name == "kwin" and not prepare_kwin():
        print("SKIP: KWin is not installed")
        return SKIPPED

    def run(socket, screen):
        screen.socket = socket
        folder = tempfile.mkdtemp(dir=os.environ["XDG_RUNTIME_DIR"])
        log = WaylandLog(program, folder)
        base = (settled_shot(screen, "the compositor's empty screen") if name == "kwin"
                else screen.stable_shot("the compositor's empty screen"))
        environment = {"DISPLAY": None, "QT_QPA_PLATFORM": None, "WAYLAND_DISPLAY": socket,
                       "WAYLAND_DEBUG": "1" if name != "kwin" else None}
        if name == "kwin":
            found = {}

            def drive(window, pid):
                found["frame"] = drive_kwin(window, pid, pell, screen, base, prefix)

            status = run_window(log.program, drive, environment)
            if status == 0 and "frame" in found:
                status = check_kwin_at_scale_2(program, screen, base, *found["frame"], prefix)
        else:
            status = run_window(log.program, lambda window, pid: drive_own_bar(
                name, window, pid, pell, screen, base, log, prefix), environment)
            if status == 0 and name == "weston":
                # The request's point is in surface coordinates, which Qt's
                # scale factor lies between: twice the widget's at scale 2.
                status = run_window(log.program, lambda window, pid: check_right_press(
                    window, pid, screen, screen.changed_area(base, "the scaled window")[0], log,
                    prefix + "-right-press-scale-2.png", scale=2),
                    dict(environment, QT_SCALE_FACTOR="2"))
        return verdict() if status == 0 else status

    return in_compositor(name, run)


if __name__ == "__main__":
    sys.exit(main())
