# SPDX-License-Identifier: MIT
"""The error box of the window program as a native Wayland client, under
weston or mutter: where it opens and whether it keeps the keyboard.

Runs inside a private D-Bus session under Xvfb (desktop_test.sh), the
compositor nested in the X server as in wayland_test.py. A compositor places
a client's modal window as it likes and gives the keyboard to the window
clicked last, so the program draws the box inside its window, over the
dimmed form. The test listens to the events that a screen reader follows as
"abc" opens the box (the focus goes to OK in one step, under the alert's
caption and text), reads the box over the accessibility bus (an alert,
its title, text and OK, a child of the window); finds it in a screenshot as
the one bright area of the dimmed window and checks that it sits in the
middle of the window's frame; clicks the window's close button and its
dimmed list, through the X server and the compositor, and then closes the
box with Escape, and once more with Return, typed with xdotool. The window
stays open and usable throughout. A long message wraps inside the box; one
far too long for it is cut in the middle, and a click on OK closes the box.
With SCALE, at that scale factor, only the long messages.

Usage: wayland_box_test.py weston|mutter PROGRAM PELL SCREENSHOT [SCALE]
Exit status 77 (skipped) when the compositor does not start here.
"""

import os
import sys

from gi.repository import Atspi

from desktop_test import (LONG_TEXTS, check, check_box_announced, find, poll, run_solved,
                          run_window, verdict, wait_for)
from wayland_test import in_compositor, running, xdotool

MESSAGE = "'abc' ist kein gültiger Integerwert."
# The program's own title bar, above the form: its height, and the close
# button's centre from the frame's right edge.
TITLE_BAR_HEIGHT = 30
CLOSE_FROM_RIGHT = 16
# How far the box's centre may lie from the window's [px]: the two halves
# of an odd difference in size, and a pixel of the edge around the box.
CENTRE_TOLERANCE = 2
# The dimmed form is darker than this everywhere (white under the shade
# reads about 166); the box's own background is lighter (about 239).
BRIGHT = 200


def bright_area(shot, frame):
    """The box around the bright pixels of the window below its title bar,
    in screen coordinates, or None."""
    left, top, right, bottom = frame
    form = shot.crop((left, top + TITLE_BAR_HEIGHT, right, bottom)).convert("L")
    found = form.point(lambda value: 255 if value > BRIGHT else 0).getbbox()
    if found is None:
        return None
    box_left, box_top, box_right, box_bottom = found
    return (box_left + left, box_top + top + TITLE_BAR_HEIGHT, box_right + left,
            box_bottom + top + TITLE_BAR_HEIGHT)


def open_box(window, text="abc"):
    """Presses "Berechnen" on text and waits for the box; returns it, its
    title, its labels, its extents and its OK button as read over the bus."""
    window.set_text(text)
    window.press()
    read = poll(window.read_box, lambda read: read is not None and read[2] and read[4] is not None)
    if read is None or read[4] is None:
        raise AssertionError("timed out waiting for the error box and its OK")
    return read


def check_box_centred(window, screen, frame, screenshot):
    """The box as the bus reads it, and where the screen shows it."""
    box, title, labels, extents, _ = open_box(window)
    check(title == "Pellsche Gleichung" and labels == [MESSAGE],
          "the box is an alert 'Pellsche Gleichung' saying %r (read %r, %r)"
          % (MESSAGE, title, labels))
    check(box.get_parent() is not None and box.get_parent().get_role() == Atspi.Role.FRAME,
          "the box is drawn inside the window")

    # The box is drawn once two screenshots in a row show it at the same place.
    areas = [None]

    def drawn():
        shot = screen.shot()
        areas.append(bright_area(shot, frame))
        return (areas[-1], shot) if areas[-1] is not None and areas[-1] == areas[-2] else None

    area, shot = wait_for(drawn, "the box on the screen")
    left, top, right, bottom = area
    print("     the box on the screen: %r, the window: %r" % (area, frame))
    # The bright area is the box's own background; its size is the box's.
    check(abs((right - left) - extents.width) <= 1 and abs((bottom - top) - extents.height) <= 1,
          "the bright area is the box: %d x %d, the box %d x %d"
          % (right - left, bottom - top, extents.width, extents.height))
    box_centre = ((left + right) / 2, (top + bottom) / 2)
    window_centre = ((frame[0] + frame[2]) / 2, (frame[1] + frame[3]) / 2)
    check(abs(box_centre[0] - window_centre[0]) <= CENTRE_TOLERANCE and
          abs(box_centre[1] - window_centre[1]) <= CENTRE_TOLERANCE,
          "the box is centred over the window: centre %r, the window's %r"
          % (box_centre, window_centre))
    os.makedirs(os.path.dirname(screenshot), exist_ok=True)
    shot.crop(frame).save(screenshot)
    print("     screenshot %s" % screenshot)


def check_keys_after_click(window, pid, frame, key):
    """With the box open, clicks the window's close button and its dimmed
    list: nothing happens behind the box, and key still closes it."""
    left, top, right, bottom = frame
    buttons = [find(window.frame, Atspi.Role.PUSH_BUTTON, name)
               for name in ("Minimieren", "Schließen")]
    check(all(button is not None and not button.get_state_set().contains(Atspi.StateType.ENABLED)
              for button in buttons),
          "the title bar's minimise and close are disabled while the box is open (%s)" % key)
    xdotool("mousemove", str(right - CLOSE_FROM_RIGHT), str(top + TITLE_BAR_HEIGHT // 2),
            "click", "1")
    xdotool("mousemove", str(left + 40), str(bottom - 40), "click", "1")
    # The clicks have reached the program once the box answers the bus
    # again after them; then it must still be open.
    check(poll(window.read_box, lambda read: read is not None) is not None and running(pid),
          "after clicks on close and on the list the box is still open (%s)" % key)
    xdotool("key", key)
    closed = poll(lambda: window.alert() is None, bool)
    check(closed, "%s closes the box after a click on the window" % key)
    check(running(pid), "the program still runs after the box (%s)" % key)


def check_long_messages(window, screen, frame, scale):
    """A long message wraps in the box inside the window; one far too long
    for it is cut in the middle there, its OK on the screen and closing the
    box when clicked. A screen reader reads all of each."""
    text = "1234567890" * 20
    box, _, labels, _, ok = open_box(window, text)
    check(box.get_parent() is not None and box.get_parent().get_role() == Atspi.Role.FRAME
          and labels == ["'%s' ist kein gültiger Integerwert." % text],
          "%d digits: the whole message in a box inside the window" % len(text))
    Atspi.Action.do_action(ok, 0)
    wait_for(lambda: window.alert() is None, "the box to close")
    for name, text in LONG_TEXTS:
        box, _, labels, _, ok = open_box(window, text)
        check(box.get_parent() is not None and box.get_parent().get_role() == Atspi.Role.FRAME
              and labels == ["'%s' ist kein gültiger Integerwert." % text],
              "%s: a box inside the window, a screen reader reads the whole message" % name)
        # The bus gives OK's place in the window, unscaled.
        place = Atspi.Component.get_extents(ok, Atspi.CoordType.WINDOW)
        left, top, right, bottom = (frame[0] + round(place.x * scale),
                                    frame[1] + round(place.y * scale),
                                    frame[0] + round((place.x + place.width) * scale),
                                    frame[1] + round((place.y + place.height) * scale))
        check(left >= 0 and top >= 0 and right <= screen.width and bottom <= screen.height,
              "%s at scale %g: OK is on the screen (%d, %d, %d, %d)"
              % (name, scale, left, top, right, bottom))
        xdotool("mousemove", str((left + right) // 2), str((top + bottom) // 2), "click", "1")
        closed = poll(lambda: window.alert() is None, bool)
        check(closed, "%s at scale %g: a click on OK closes the box" % (name, scale))
        if not closed:
            Atspi.Action.do_action(ok, 0)
            wait_for(lambda: window.alert() is None, "the box to close")


def main():
    name, program, pell, screenshot = sys.argv[1:5]
    # At another scale only the long messages: the other checks measure the
    # window at scale 1.
    scale = float(sys.argv[5]) if len(sys.argv) > 5 else 1

    def run(socket, screen):
        base = screen.stable_shot("the compositor's empty screen")
        environment = {"DISPLAY": None, "QT_QPA_PLATFORM": None, "WAYLAND_DISPLAY": socket,
                       "QT_SCALE_FACTOR": str(scale)}

        def drive(window, pid):
            frame, _ = screen.changed_area(base, "the window on the screen")
            print("     the window's frame: %r" % (frame,))
            if scale != 1:
                # A click into the list first, as a user starts: the
                # compositor activates the window, and the list's focus
                # shows that input arrives.
                left, top, right, bottom = frame
                xdotool("mousemove", str((left + right) // 2), str((top + bottom) // 2),
                        "click", "1")
                wait_for(lambda: window.list.get_state_set().contains(Atspi.StateType.FOCUSED),
                         "the list to take the focus after a click")
                check_long_messages(window, screen, frame, scale)
                return
            window.set_text("abc")
            check_box_announced(window, MESSAGE, window_event=False)
            check_box_centred(window, screen, frame, screenshot)
            check_keys_after_click(window, pid, frame, "Escape")
            open_box(window)
            check_keys_after_click(window, pid, frame, "Return")
            check_long_messages(window, screen, frame, scale)
            # The window is usable again, its controls no longer blocked.
            run_solved(window, pell, "61", 11)

        status = run_window(program, drive, environment)
        return verdict() if status == 0 else status

    return in_compositor(name, run)


if __name__ == "__main__":
    sys.exit(main())
