# SPDX-License-Identifier: MIT
"""How the window's own title bar looks under weston or mutter, and the wait
cursor of a long run, read from screenshots of the compositor's screen.

Runs inside a private D-Bus session under Xvfb (desktop_test.sh), with the
compositor nested in the X server as in wayland_test.py.

look: on a light and on a dark scheme (weston at the scales 1, 1.5 and 2,
mutter at 1), the window's edge differs from the window and from the
desktop around it; the glyphs of minimise and close and the line below the
bar have a contrast of 4.5 : 1 against the bar (WCAG relative luminance,
from the pixels); the glyphs are crisp: every pixel of theirs is the bar's
or the glyph's colour; and (on weston) once another window is active, the
title and the glyphs are dimmed, yet still readable.

cursor: the pointer rests on the list while D = 8942509 runs: the wait
cursor shows there without the pointer moving.

Usage: wayland_look_test.py look weston|mutter PROGRAM SCREENSHOT_FOLDER
       wayland_look_test.py cursor mutter PROGRAM PELL SCREENSHOT_FOLDER
Exit status 77 (skipped) when the compositor does not start here.
"""

import os
import subprocess
import sys
import tempfile

from PIL import Image

import wayland_test
from desktop_test import Atspi, check, pell_run, run_window, verdict, wait_for
from desktops_test import DARK_TEXT, DARK_VIEW, DARK_WINDOW, KDEGLOBALS, rgb
from wayland_test import in_compositor, xdotool

# A screen that holds the window at the scale 2 (1004 x 1082 pixels).
LARGE_SCREEN = (1600, 1200)


def use_large_screen():
    """The compositors of wayland_test.py on a screen of LARGE_SCREEN.
    Mutter draws a large one slowly: a screenshot then takes seconds."""
    wayland_test.COMPOSITORS.update({
        "weston": (["weston", "--backend=x11-backend.so", "--use-pixman", "--socket=wl-test",
                    "--width=%d" % LARGE_SCREEN[0], "--height=%d" % LARGE_SCREEN[1]],
                   LARGE_SCREEN, 40),
        "mutter": (["mutter", "--nested", "--wayland", "--no-x11"], LARGE_SCREEN, 0),
    })
    os.environ["MUTTER_DEBUG_DUMMY_MODE_SPECS"] = "%dx%d" % LARGE_SCREEN

BAR_HEIGHT = 30
BAR_MIDDLE = 15
# The buttons' centres from the window's right edge, and half a button.
CLOSE_CENTRE = 16
MINIMISE_CENTRE = 64
HALF_BUTTON = 11
READABLE = 4.5
# A control's boundary against what lies beside it.
BOUNDARY = 3.0
# The least difference in one channel that tells the edge from the desktop.
DESKTOP_APART = 32
# Two colours closer than this in every channel count as the same.
SAME = 8


def luminance(colour):
    def linear(value):
        value /= 255
        return value / 12.92 if value <= 0.04045 else ((value + 0.055) / 1.055) ** 2.4
    red, green, blue = (linear(value) for value in colour[:3])
    return 0.2126 * red + 0.7152 * green + 0.0722 * blue


def contrast(a, b):
    darker, lighter = sorted((luminance(a), luminance(b)))
    return (lighter + 0.05) / (darker + 0.05)


def same(a, b):
    return all(abs(x - y) <= SAME for x, y in zip(a, b))


class Bar:
    """The title bar in a screenshot, at the window's frame and scale."""

    def __init__(self, shot, frame, scale):
        self.shot = shot
        self.left, self.top, self.right, self.bottom = frame
        self.scale = scale
        self.line = max(1, round(scale))
        # Between the window's edge and the icon.
        self.colour = self.pixel(self.left + self.line + int(2 * scale),
                                 self.top + int(BAR_MIDDLE * scale))

    def pixel(self, x, y):
        return self.shot.getpixel((x, y))

    def button_box(self, centre):
        x = self.right - round(centre * self.scale)
        y = self.top + round(BAR_MIDDLE * self.scale)
        half = round(HALF_BUTTON * self.scale) - 2
        return x - half, y - half, x + half, y + half

    def glyph(self, centre):
        """The glyph's colour (the pixel of the button farthest from the
        bar's colour) and the share of its pixels that are neither the bar's
        nor the glyph's colour: the soft ones."""
        left, top, right, bottom = self.button_box(centre)
        pixels = [self.pixel(x, y) for y in range(top, bottom) for x in range(left, right)]
        colour = max(pixels, key=lambda pixel: contrast(pixel, self.colour))
        drawn = [pixel for pixel in pixels if not same(pixel, self.colour)]
        soft = [pixel for pixel in drawn if not same(pixel, colour)]
        return colour, len(soft) / max(1, len(drawn))

    def title(self):
        """The title's darkest or lightest pixel: its colour."""
        y0 = self.top + int(5 * self.scale)
        y1 = self.top + int(25 * self.scale)
        middle = (self.left + self.right) // 2
        half = int(60 * self.scale)
        pixels = [self.pixel(x, y) for y in range(y0, y1) for x in range(middle - half,
                                                                          middle + half)]
        return max(pixels, key=lambda pixel: contrast(pixel, self.colour))

    def separator(self):
        return self.pixel(self.left + int(100 * self.scale),
                          self.top + int(BAR_HEIGHT * self.scale) - self.line)


def check_active(bar, case):
    for name, centre in (("close", CLOSE_CENTRE), ("minimise", MINIMISE_CENTRE)):
        colour, soft = bar.glyph(centre)
        check(contrast(colour, bar.colour) >= READABLE,
              "%s: the %s glyph %r on the bar %r: contrast %.2f" %
              (case, name, colour, bar.colour, contrast(colour, bar.colour)))
        check(soft <= 0.02, "%s: the %s glyph is crisp: %.0f %% of its pixels in between"
              % (case, name, 100 * soft))
    separator = bar.separator()
    check(contrast(separator, bar.colour) >= READABLE,
          "%s: the line below the bar %r: contrast %.2f" %
          (case, separator, contrast(separator, bar.colour)))


def check_edge(shot, base, frame, scale, case):
    """The window's edge, on every side, against the window's face inside it
    and against the desktop outside."""
    left, top, right, bottom = frame
    inset = max(1, round(scale)) + int(4 * scale)
    middle_x, middle_y = (left + right) // 2, (top + bottom) // 2
    sides = {"left": ((left, middle_y), (left + inset, middle_y), (left - 1, middle_y)),
             "right": ((right - 1, middle_y), (right - 1 - inset, middle_y), (right, middle_y)),
             "bottom": ((middle_x, bottom - 1), (middle_x, bottom - 1 - inset),
                        (middle_x, bottom)),
             "top": ((left + int(100 * scale), top), None, (left + int(100 * scale), top - 1))}
    for side, (edge, inside, outside) in sides.items():
        colour = shot.getpixel(edge)
        desktop = base.getpixel(outside)
        face = shot.getpixel(inside) if inside else Bar(shot, frame, scale).colour
        # The desktop is a gradient of any hue (blue on mutter, grey on
        # weston): the edge differs from it by its colour, not its luminance.
        apart = max(abs(a - b) for a, b in zip(colour, desktop))
        check(contrast(colour, face) >= BOUNDARY and apart >= DESKTOP_APART,
              "%s: the %s edge %r against the window %r (contrast %.2f) and the desktop %r "
              "(%d apart)" % (case, side, colour, face, contrast(colour, face), desktop, apart))


def other_window(screen, socket, bar_band):
    """Starts a second client that takes the focus (weston-simple-shm, whose
    picture moves all the time) where it leaves the title bar free: weston
    places a window anywhere. Returns it."""
    for _ in range(10):
        other = subprocess.Popen(["weston-simple-shm"], stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL,
                                 env=dict(os.environ, WAYLAND_DISPLAY=socket))
        moving = [None]

        def found():
            first, second = screen.shot(), screen.shot()
            moving[0] = screen.difference(first, second)
            return moving[0]

        area = wait_for(found, "the second window")
        left, top, right, bottom = area
        if right <= bar_band[0] or left >= bar_band[2] or bottom <= bar_band[1] or \
                top >= bar_band[3]:
            return other
        other.terminate()
        other.wait()
        wait_for(lambda: screen.difference(screen.shot(), screen.shot()) is None,
                 "the second window to go")
    raise AssertionError("the second window covered the title bar ten times")


def is_active(window):
    window.frame.clear_cache()
    return window.frame.get_state_set().contains(Atspi.StateType.ACTIVE)


def look_case(program, screen, base, socket, scale, scheme, folder, inactive_too):
    case = "scale %s, %s" % (scale, scheme)
    environment = {"DISPLAY": None, "QT_QPA_PLATFORM": None, "WAYLAND_DISPLAY": socket,
                   "QT_SCALE_FACTOR": str(scale)}
    config = tempfile.TemporaryDirectory()
    if scheme == "dark":
        with open(os.path.join(config.name, "kdeglobals"), "w") as kdeglobals:
            kdeglobals.write(KDEGLOBALS.format(window=rgb(DARK_WINDOW), view=rgb(DARK_VIEW),
                                               text=rgb(DARK_TEXT)))
        environment.update({"QT_QPA_PLATFORMTHEME": "kde", "KDE_SESSION_VERSION": "5",
                            "XDG_CURRENT_DESKTOP": "KDE", "XDG_CONFIG_HOME": config.name})

    def drive(window, _pid):
        frame, _ = screen.changed_area(base, "the window on the screen")
        wait_for(lambda: is_active(window), "the window to be active")
        active = screen.shot()
        name = "%s-%s" % (str(scale).replace(".", "_"), scheme)
        active.crop(frame).save(os.path.join(folder, "bar-%s-active.png" % name))
        bar = Bar(active, frame, scale)
        check_active(bar, case)
        check_edge(active, base, frame, scale, case)
        if not inactive_too:
            return
        left, top, right, _ = frame
        other = other_window(screen, socket, (left, top, right,
                                              top + int(BAR_HEIGHT * scale) + 1))
        try:
            wait_for(lambda: not is_active(window), "the window to be inactive")
            # The bar repaints a moment after the window learns it.
            def repainted():
                shot = screen.shot()
                changed = Bar(shot, frame, scale).glyph(CLOSE_CENTRE)[0]
                return shot if changed != bar.glyph(CLOSE_CENTRE)[0] else None

            inactive = wait_for(repainted, "the bar to change")
            inactive.crop(frame).save(os.path.join(folder, "bar-%s-inactive.png" % name))
            dimmed = Bar(inactive, frame, scale)
            for what, before, after in (
                    ("close glyph", bar.glyph(CLOSE_CENTRE)[0], dimmed.glyph(CLOSE_CENTRE)[0]),
                    ("minimise glyph", bar.glyph(MINIMISE_CENTRE)[0],
                     dimmed.glyph(MINIMISE_CENTRE)[0]),
                    ("title", bar.title(), dimmed.title())):
                check(contrast(after, dimmed.colour) < contrast(before, bar.colour) - 1 and
                      contrast(after, dimmed.colour) >= READABLE,
                      "%s: inactive, the %s dims from %r (%.2f) to %r (%.2f), still readable"
                      % (case, what, before, contrast(before, bar.colour), after,
                         contrast(after, dimmed.colour)))
        finally:
            other.terminate()
            other.wait()
        wait_for(lambda: is_active(window), "the window to be active again")

    try:
        return run_window(program, drive, environment)
    finally:
        config.cleanup()


# The scales each compositor is tried at. Mutter draws a large screen
# slowly (seconds a screenshot), so it shows the bar at scale 1 on its
# usual screen; weston, on the large one, at the fractional scale and at 2.
SCALES = {"weston": (1, 1.5, 2), "mutter": (1,)}
# Where the inactive bar is looked at: mutter places the second window over
# the window's title bar on its small screen, weston places it anywhere,
# which other_window() retries until the bar is free.
INACTIVE_TOO = {"weston": True, "mutter": False}


def look(screen, base, socket, program, folder, name):
    status = 0
    for scheme in ("light", "dark"):
        for scale in SCALES[name]:
            status = look_case(program, screen, base, socket, scale, scheme, folder,
                               INACTIVE_TOO[name]) or status
    return status


def root_shot():
    """A screenshot of the screen as it is: the pointer where it is."""
    with tempfile.NamedTemporaryFile(suffix=".png") as png:
        subprocess.run(["import", "-window", "root", png.name], check=True)
        image = Image.open(png.name).convert("RGB")
        image.load()
    return image


def cursor(screen, base, socket, program, pell, folder):
    """The pointer rests on the window's left margin, where nothing else
    changes, while a long run keeps the window busy; the run's end shows in
    the list."""
    environment = {"DISPLAY": None, "QT_QPA_PLATFORM": None, "WAYLAND_DISPLAY": socket}

    def drive(window, _pid):
        frame, _ = screen.changed_area(base, "the window on the screen")
        left, top, right, bottom = frame
        expected, _ = pell_run(pell, "8942509")
        window.set_text("8942509")
        x, y = left + 2, (top + bottom) // 2
        xdotool("mousemove", str(x), str(y))
        around = (x - 2, y - 2, x + 12, y + 20)
        listed = (left + 20, top + 100, right - 20, bottom - 20)
        rest = wait_for(lambda: (lambda a, b: a if a.tobytes() == b.tobytes() else None)(
            root_shot(), root_shot()), "the pointer to rest")
        arrow, empty = rest.crop(around), rest.crop(listed)
        window.press()
        shots = []

        def busy_or_done():
            shots.append(root_shot())
            return (shots[-1].crop(around).tobytes() != arrow.tobytes() or
                    shots[-1].crop(listed).tobytes() != empty.tobytes())

        wait_for(busy_or_done, "the wait cursor or the run's lines")
        busy = shots[-1].crop(listed).tobytes() == empty.tobytes()
        check(busy, "the wait cursor shows while the run is busy, the pointer at rest "
              "(%d screenshot(s) until the pointer or the list changed)" % len(shots))
        shots[-1].crop(around).resize((128, 128)).save(os.path.join(folder, "wait-cursor.png"))
        window.wait_for_lines(expected, "D = 8942509: every line as pell prints it")
        wait_for(lambda: root_shot().crop(around).tobytes() == arrow.tobytes(),
                 "the arrow after the run")

    return run_window(program, drive, environment)


def main():
    mode, name = sys.argv[1:3]
    if mode == "look" and SCALES[name] != (1,):
        use_large_screen()

    def run(socket, screen):
        base = screen.stable_shot("the compositor's empty screen")
        folder = sys.argv[-1]
        os.makedirs(folder, exist_ok=True)
        if mode == "look":
            status = look(screen, base, socket, sys.argv[3], folder, name)
        else:
            status = cursor(screen, base, socket, sys.argv[3], sys.argv[4], folder)
        return verdict() if status == 0 else status

    return in_compositor(name, run)


if __name__ == "__main__":
    sys.exit(main())
