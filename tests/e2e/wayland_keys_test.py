# SPDX-License-Identifier: MIT
"""The window program and the compositor's own keys: maximise and fullscreen.

Runs inside a private D-Bus session under Xvfb (desktop_test.sh), with the
compositor nested in the X server as wayland_test.py starts it, and the
program without DISPLAY, so that it opens on Wayland.

weston's desktop shell maximises a window of fixed size all the same and ends
the connection when the window's next frame is not of the size it gave. Its
maximise key (Super+Shift+M) and its fullscreen key (Super+Shift+F), each
pressed once and again, end nothing: the window fills the area weston gives,
its bar across the whole width and its controls in the middle, has its size
again afterwards, and a run of 61 lists what pell prints, in each state. So
does the error box. Frames are found in screenshots of the compositor's
screen: Wayland tells a client nothing of its position.

mutter offers no maximise for a window of fixed size: its maximise key
(Super+Up) leaves the window as it is.

Usage: wayland_keys_test.py weston|mutter PROGRAM PELL [SCREENSHOTS]
SCREENSHOTS: a folder for the screen with the window maximised and in
fullscreen, the error box maximised (weston).
Exit status 77 (skipped) when the compositor does not start here.
"""

import os
import sys

from PIL import ImageChops

from desktop_test import TITLE, check, run_solved, run_window, verdict, wait_for
from wayland_test import in_compositor, running, xdotool

TITLE_BAR_HEIGHT = 30
TITLE_BAR_MIDDLE = 14
# Where the bar is plain on any width: right of the icon, left of the buttons.
BAR_LEFT = 30
BAR_FROM_RIGHT = 100
# The height of weston's panel, which a maximised window leaves free.
WESTON_PANEL = 32
# The share of the area below the bar that may differ from the window as
# made when it is shown in the middle of a larger one: the field's blinking
# cursor, nothing more.
CHANGED_SHARE = 0.01


def settled_frame(screen, base, wanted, what):
    """The changed area of the screen and its screenshot once wanted(area)
    holds; fails the test with what was last seen otherwise."""
    found = []

    def probe():
        seen = screen.changed_area(base, what)
        found[:] = [seen]
        return wanted(seen[0])

    try:
        wait_for(probe, what)
    except AssertionError:
        check(False, "%s (last seen %r)" % (what, found[0][0] if found else None))
        return None, None
    return found[0]


def same_size(area, frame, screen):
    """Whether area is as large as frame; the screen's first rows below the
    panel do not count, where the clock leaves room below the panel."""
    hidden = screen.panel_height - WESTON_PANEL if area[1] == screen.panel_height else 0
    return (area[2] - area[0] == frame[2] - frame[0] and
            area[3] - area[1] + hidden >= frame[3] - frame[1] >= area[3] - area[1])


def click_title_bar(frame):
    left, top, right, _ = frame
    xdotool("mousemove", str((left + right) // 2), str(top + TITLE_BAR_MIDDLE), "click", "1")


def changed_share(a, b):
    """The share of pixels that differ between two images of one size."""
    changed = ImageChops.difference(a, b).convert("L").point(lambda v: 255 if v > 24 else 0)
    return changed.histogram()[255] / (a.width * a.height)


def check_filled(what, shot, top, made, made_shot, screen):
    """made and made_shot: the window's frame at its size, and a screenshot
    with it, right before the key."""
    # The window fills the screen from top down: its bar across the whole
    # width, in its colour, and below it the controls as made, in the middle.
    bar = made_shot.getpixel((made[0] + BAR_LEFT, made[1] + TITLE_BAR_MIDDLE // 2))
    ends = [shot.getpixel((BAR_LEFT, top + TITLE_BAR_MIDDLE // 2)),
            shot.getpixel((screen.width - BAR_FROM_RIGHT, top + TITLE_BAR_MIDDLE // 2))]
    check(ends == [bar, bar], "%s: the bar runs across the whole width (%r, made %r)"
          % (what, ends, bar))
    width, height = made[2] - made[0], made[3] - made[1] - TITLE_BAR_HEIGHT
    left = (screen.width - width) // 2
    below = top + TITLE_BAR_HEIGHT + (screen.height - top - TITLE_BAR_HEIGHT - height) // 2
    middle = shot.crop((left, below, left + width, below + height))
    as_made = made_shot.crop((made[0], made[1] + TITLE_BAR_HEIGHT, made[2], made[3]))
    share = changed_share(middle, as_made)
    check(share < CHANGED_SHARE, "%s: the controls sit in the middle below the bar, as made "
          "(%.2f %% of the pixels differ)" % (what, 100 * share))
    corner = shot.getpixel((2, screen.height - 2 - 50))
    window_colour = made_shot.getpixel((made[0] + 2, made[3] - 2))
    check(corner == window_colour, "%s: the room around them in the window's colour (%r, "
          "made %r)" % (what, corner, window_colour))


def save(shot, folder, name):
    if folder and shot is not None:
        os.makedirs(folder, exist_ok=True)
        path = os.path.join(folder, name)
        shot.save(path)
        print("     screenshot %s" % path)


def check_keys(window, pid, pell, screen, base, screenshots):
    made, normal_shot = screen.changed_area(base, "the window on the screen")
    print("     the window's frame: %r" % (made,))
    normal = made
    whole = (0, screen.panel_height, screen.width, screen.height)
    for key, what, top in (("super+shift+m", "maximised", WESTON_PANEL),
                           ("super+shift+f", "fullscreen", 0)):
        click_title_bar(normal)
        xdotool("key", key)
        # Maximised, the window covers the screen below the panel; in
        # fullscreen, the whole screen, the panel too.
        area, shot = settled_frame(
            screen, base, lambda area: area == whole,
            "%s: the window fills the screen below the panel" % what)
        check(running(pid), "%s: the program still runs" % what)
        if shot is not None:
            check_filled(what, shot, top, normal, normal_shot, screen)
            save(shot, screenshots, "pellsche-gleichung-weston-%s.png" % what)
        run_solved(window, pell, "61", 11)
        check(running(pid), "%s: the program still runs after a run" % what)
        xdotool("key", key)
        normal, normal_shot = settled_frame(screen, base, lambda area: same_size(area, made, screen),
                                  "%s and back: the window has its size again" % what)
        check(running(pid), "%s and back: the program still runs" % what)
        if normal is None:
            return
    run_solved(window, pell, "61", 11)


def check_box_keys(window, pid, pell, screen, base, screenshots):
    """The error box maximised and back, then closed by its OK."""
    before = screen.stable_shot("the window before the box")
    window.set_text("abc")
    window.press()
    wait_for(window.alert, "the error box")
    box, _ = screen.changed_area(before, "the error box on the screen")
    for key, what in (("super+shift+m", "maximised"), ("super+shift+f", "fullscreen")):
        click_title_bar(box)
        xdotool("key", key)
        _, shot = settled_frame(screen, base, lambda area: area[2] - area[0] == screen.width,
                                "the error box %s" % what)
        save(shot, screenshots, "pellsche-gleichung-weston-box-%s.png" % what)
        check(running(pid) and window.alert() is not None,
              "the error box %s: the program runs and the box stays open" % what)
        xdotool("key", key)
        box, _ = settled_frame(screen, before, lambda area: area[2] - area[0] < screen.width,
                               "the error box %s and back has its size again" % what)
        check(running(pid), "the error box %s and back: the program still runs" % what)
        if box is None:
            return
    title, labels, _ = window.read_and_close_box()
    check(title == TITLE and labels == ["'abc' ist kein gültiger Integerwert."],
          "the box after weston's keys still says its text (read %r, %r)" % (title, labels))
    run_solved(window, pell, "61", 11)


def check_mutter_keys(window, pid, pell, screen, base):
    """mutter's maximise key leaves the window of fixed size as it is."""
    frame, _ = screen.changed_area(base, "the window on the screen")
    print("     the window's frame: %r" % (frame,))
    click_title_bar(frame)
    xdotool("key", "super+Up")
    # The run takes mutter's answer to the key, if any, with it.
    run_solved(window, pell, "61", 11)
    check(running(pid), "Super+Up: the program still runs")
    after, _ = screen.changed_area(base, "the window after Super+Up")
    check(after == frame, "Super+Up: the window stays where and as large as it was: %r, "
          "before %r" % (after, frame))


def main():
    name, program, pell = sys.argv[1:4]
    screenshots = sys.argv[4] if len(sys.argv) > 4 else None

    def run(socket, screen):
        base = screen.stable_shot("the compositor's empty screen")
        environment = {"DISPLAY": None, "QT_QPA_PLATFORM": None, "WAYLAND_DISPLAY": socket}

        def drive(window, pid):
            if name == "mutter":
                check_mutter_keys(window, pid, pell, screen, base)
                return
            check_keys(window, pid, pell, screen, base, screenshots)
            check_box_keys(window, pid, pell, screen, base, screenshots)

        status = run_window(program, drive, environment)
        return verdict() if status == 0 else status

    return in_compositor(name, run)


if __name__ == "__main__":
    sys.exit(main())
