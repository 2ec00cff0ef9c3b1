# SPDX-License-Identifier: MIT
"""The window program and the keys of a Wayland compositor, weston.

Runs inside a private D-Bus session under Xvfb (desktop_test.sh), with the
compositor nested in the X server as wayland_test.py starts it, and the
program without DISPLAY, so that it opens on Wayland.

weston's maximise and fullscreen keys, on the window and on the error box,
end nothing; the window fills the free area, its controls in the middle,
and afterwards returns to its size; a run of 61 lists what pell prints.
Frames are found in screenshots of the compositor's screen: Wayland tells a
client nothing of its position.

Usage: wayland_compositors_test.py weston PROGRAM PELL
Exit status 77 (skipped) when the compositor does not start here.
"""

import subprocess
import sys

from PIL import ImageChops

from desktop_test import TITLE, check, run_solved, run_window, verdict, wait_for
from wayland_test import SKIPPED, running, start_compositor, xdotool

TITLE_BAR_MIDDLE = 14
# The height of weston's panel, which a maximised window leaves free.
WESTON_PANEL = 32


def stop(compositor):
    compositor.terminate()
    try:
        compositor.wait(timeout=10)
    except subprocess.TimeoutExpired:
        compositor.kill()
        compositor.wait()


def frame_when(screen, base, wanted, what):
    """The changed area of the screen once wanted(area) holds."""
    found = []

    def probe():
        area, _ = screen.changed_area(base, what)
        found[:] = [area]
        return wanted(area)

    try:
        wait_for(probe, what)
    except AssertionError:
        check(False, "%s (last seen %r)" % (what, found[0] if found else None))
    return found[0] if found else None


def click_title_bar(frame):
    left, top, right, _ = frame
    xdotool("mousemove", str((left + right) // 2), str(top + TITLE_BAR_MIDDLE), "click", "1")


def size(frame):
    return frame[2] - frame[0], frame[3] - frame[1]


def same_size(area, frame, screen):
    """Whether area is as large as frame; the screen's first rows below the
    panel do not count, where the clock leaves room below the panel."""
    hidden = screen.panel_height - WESTON_PANEL if area[1] == screen.panel_height else 0
    return (area[2] - area[0] == frame[2] - frame[0] and
            area[3] - area[1] + hidden >= frame[3] - frame[1] >= area[3] - area[1])


def centred_on_black(screen):
    """Whether the screen, as two screenshots in a row show it, is black
    but for a window in its middle."""
    first, second = screen.shot(), screen.shot()
    if ImageChops.difference(first, second).getbbox() is not None:
        return False
    if second.getpixel((1, 1)) != (0, 0, 0):
        return False
    # The pointer rests in the bottom right corner, below the window.
    above_pointer = second.crop((0, 0, screen.width, screen.height - 20))
    left, top, right, bottom = above_pointer.convert("L").point(
        lambda value: 255 if value > 0 else 0).getbbox()
    return (abs(left + right - screen.width) <= 2 and
            abs(top + bottom - screen.height) <= 2)


def check_weston_keys(window, pid, pell, screen, base):
    normal = frame_when(screen, base, lambda area: True, "the window on the screen")
    print("     the window's frame: %r" % (normal,))
    whole = (0, screen.panel_height, screen.width, screen.height)
    for key, what in (("super+shift+m", "maximised"), ("super+shift+f", "fullscreen")):
        click_title_bar(normal)
        xdotool("key", key)
        # Maximised, the window covers the whole screen below the panel;
        # fullscreen, it stays as large as it is, in the middle of a black screen.
        if key == "super+shift+m":
            frame_when(screen, base, lambda area: area == whole,
                       "%s: the window fills the screen below the panel" % what)
        else:
            wait_for(lambda: centred_on_black(screen), "%s: the window in the middle of a black "
                     "screen" % what)
        check(running(pid), "%s: the program still runs" % what)
        run_solved(window, pell, "61", 11)
        xdotool("key", key)
        normal = frame_when(screen, base, lambda area: same_size(area, normal, screen),
                            "%s and back: the window has its size again" % what)
        check(running(pid), "%s and back: the program still runs" % what)
    run_solved(window, pell, "61", 11)


def check_weston_box_keys(window, pid, pell, screen, base):
    """The error box maximised and back, then closed by its OK."""
    before = screen.stable_shot("the window before the box")
    window.set_text("abc")
    window.press()
    wait_for(window.alert, "the error box")
    box = frame_when(screen, before, lambda area: True, "the error box on the screen")
    click_title_bar(box)
    xdotool("key", "super+shift+m")
    frame_when(screen, base, lambda area: area[2] - area[0] == screen.width,
               "the error box maximised")
    check(running(pid) and window.alert() is not None,
          "the error box maximised: the program runs and the box stays open")
    xdotool("key", "super+shift+m")
    frame_when(screen, base, lambda area: area[2] - area[0] < screen.width,
               "the error box has its size again")
    title, labels, _ = window.read_and_close_box()
    check(title == TITLE and labels == ["'abc' ist kein gültiger Integerwert."],
          "the box maximised and back still says %r (read %r)" % (TITLE, labels))
    run_solved(window, pell, "61", 11)


def main():
    name, program, pell = sys.argv[1:4]
    compositor, socket, screen = start_compositor(name)
    if compositor is None:
        print("SKIP: %s does not start here; its output:\n%s" % (name, socket))
        return SKIPPED
    try:
        base = screen.stable_shot("the compositor's empty screen")
        environment = {"DISPLAY": None, "QT_QPA_PLATFORM": None, "WAYLAND_DISPLAY": socket}

        def drive(window, pid):
            check_weston_keys(window, pid, pell, screen, base)
            check_weston_box_keys(window, pid, pell, screen, base)

        status = run_window(program, drive, environment)
        return verdict() if status == 0 else status
    finally:
        stop(compositor)


if __name__ == "__main__":
    sys.exit(main())
