# SPDX-License-Identifier: MIT
"""The window program as a native Wayland client, under weston or mutter.

Runs inside a private D-Bus session under Xvfb (desktop_test.sh): starts the
compositor nested in the X server (weston's x11 backend, mutter --nested),
then the program without DISPLAY, so that it opens on Wayland and draws its
own title bar. Clicks where Qt's own title bar has its maximise button and
double-clicks the title bar, through the X server and the compositor; then
the window must still be there, at the same place and size, run 61 and show
the error box of "abc", read over the accessibility bus. The window's frame
is found in screenshots of the compositor's screen: Wayland tells a client
nothing of its position.

Usage: wayland_test.py weston|mutter PROGRAM PELL SCREENSHOT
Exit status 77 (skipped) when the compositor does not start here.
"""

import os
import subprocess
import sys
import tempfile
import time

from PIL import Image, ImageChops

from desktop_test import (TIMEOUT_SECONDS, TITLE, check, run_failing, run_solved, run_window,
                          verdict, wait_for)

SKIPPED = 77
# Where Qt 6.4's own title bar has its maximise button: from the frame's
# top-right corner, left and down.
MAXIMISE_FROM_RIGHT = 40
TITLE_BAR_MIDDLE = 14
# The pointer's image around its hot spot, at most [px].
POINTER_SIZE = 48

COMPOSITORS = {
    # name: command, size of its screen, height of its panel: weston's shows
    # a clock; below it the screen only changes with the windows on it.
    "weston": (["weston", "--backend=x11-backend.so", "--use-pixman", "--socket=wl-test",
                "--width=1280", "--height=800"], (1280, 800), 40),
    "mutter": (["mutter", "--nested", "--wayland", "--no-x11"], (800, 600), 0),
}


def xdotool(*arguments):
    subprocess.run(["xdotool", *arguments], check=True, capture_output=True)


class Screen:
    """The compositor's screen, drawn into the X server's root window."""

    def __init__(self, size, panel_height):
        self.width, self.height = size
        self.panel_height = panel_height
        # The pointer rests in a corner, so that it is drawn at the same
        # place in every screenshot. Its shape there still changes (mutter
        # shows a busy pointer while a program starts), so the corner where
        # it is drawn does not count as a difference.
        self.rest = (self.width - 5, self.height - 5)
        self.pointer_corner = (self.width - POINTER_SIZE, self.height - POINTER_SIZE,
                               self.width, self.height)

    def enter(self):
        """Moves the pointer out of the compositor's window and back in, to
        its resting corner. weston's X11 backend misses a pointer that is
        already inside its window when that window appears: until the pointer
        enters, weston keeps its own at (0, 0), on the launcher of its panel,
        and every click opens a terminal that takes the keyboard."""
        outside = subprocess.run(["xdotool", "getdisplaygeometry"], check=True,
                                 capture_output=True, text=True).stdout.split()
        outside = [int(value) - 1 for value in outside]
        assert outside[0] >= self.width or outside[1] >= self.height, \
            "the X screen has room beside the compositor's window"
        xdotool("mousemove", *map(str, outside))
        xdotool("mousemove", *map(str, self.rest))

    def shot(self):
        self.enter()
        with tempfile.NamedTemporaryFile(suffix=".png") as png:
            subprocess.run(["import", "-window", "root", png.name], check=True)
            image = Image.open(png.name).convert("RGB")
            image.load()
        return image.crop((0, 0, self.width, self.height))

    def difference(self, before, after):
        """The box around what differs between two screenshots below the
        panel (weston's shows a clock), or None."""
        below_panel = (0, self.panel_height, self.width, self.height)
        box = ImageChops.difference(before.crop(below_panel), after.crop(below_panel))
        # mutter's background is a dithered gradient that differs a little
        # each time it is drawn: small differences do not count.
        changed = box.convert("L").point(lambda value: 255 if value > 24 else 0)
        left, top, right, bottom = self.pointer_corner
        changed.paste(0, (left, top - self.panel_height, right, bottom - self.panel_height))
        found = changed.getbbox()
        if found is None:
            return None
        left, top, right, bottom = found
        return left, top + self.panel_height, right, bottom + self.panel_height

    def stable_shot(self, what):
        """A screenshot of the empty screen that the next one repeats: the
        compositor has drawn its background."""
        shots = [self.shot()]

        def settled():
            shots.append(self.shot())
            # A compositor starts with a black screen (with the pointer on
            # it), then draws its background.
            black = shots[-1].convert("L").histogram()[0]
            return (black < self.width * self.height // 2 and
                    self.difference(shots[-2], shots[-1]) is None)

        wait_for(settled, what)
        return shots[-1]

    def changed_area(self, base, what):
        """The area where the screen differs from base, once two screenshots
        in a row give the same one: the window is drawn and stays. Inside it
        the field's cursor blinks, so the screenshots themselves need not
        agree."""
        areas = [None]

        def settled():
            shot = self.shot()
            areas.append(self.difference(base, shot))
            return (areas[-1], shot) if areas[-1] is not None and areas[-1] == areas[-2] else None

        return wait_for(settled, what)


def start_compositor(name):
    """Starts the compositor; returns it, its Wayland socket and its screen,
    or None, its output and whether it ended by itself: a compositor that
    cannot run here ends, one that runs without a socket is a fault."""
    command, size, panel_height = COMPOSITORS[name]
    runtime = os.environ["XDG_RUNTIME_DIR"]
    log = tempfile.TemporaryFile()
    compositor = subprocess.Popen(command, stdout=log, stderr=subprocess.STDOUT)
    deadline = time.monotonic() + TIMEOUT_SECONDS
    while time.monotonic() < deadline:
        sockets = [entry for entry in os.listdir(runtime)
                   if entry.startswith(("wl-", "wayland-")) and not entry.endswith(".lock")]
        if sockets:
            return compositor, sockets[0], Screen(size, panel_height)
        if compositor.poll() is not None:
            break
        time.sleep(0.05)
    ended = compositor.poll() is not None
    compositor.kill()
    compositor.wait()
    log.seek(0)
    return None, log.read().decode("utf-8", "replace")[-2000:], ended


def stop(compositor):
    compositor.terminate()
    try:
        compositor.wait(timeout=10)
    except subprocess.TimeoutExpired:
        compositor.kill()
        compositor.wait()


def in_compositor(name, run):
    """Starts the compositor and returns what run(socket, screen) returns
    while it runs, then ends it: the test's exit status. SKIPPED where the
    compositor does not start here, 1 where it runs without a socket."""
    compositor, socket, screen = start_compositor(name)
    if compositor is None:
        if not screen:
            print("FAIL %s made no Wayland socket in %d s; its output:\n%s"
                  % (name, TIMEOUT_SECONDS, socket))
            return 1
        print("SKIP: %s does not start here; its output:\n%s" % (name, socket))
        return SKIPPED
    try:
        return run(socket, screen)
    finally:
        stop(compositor)


def running(pid):
    """Whether the process runs: an ended child stays a zombie until waited for."""
    try:
        with open("/proc/%d/stat" % pid) as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] != "Z"
    except FileNotFoundError:
        return False


def check_title_bar(window, pid, pell, screen, base, screenshot):
    frame, _ = screen.changed_area(base, "the window on the screen")
    left, top, right, bottom = frame
    print("     the window's frame: %r" % (frame,))
    # Qt's maximise, then the double click that maximises elsewhere.
    xdotool("mousemove", str(right - MAXIMISE_FROM_RIGHT), str(top + TITLE_BAR_MIDDLE),
            "click", "1")
    xdotool("mousemove", str((left + right) // 2), str(top + TITLE_BAR_MIDDLE),
            "click", "--repeat", "2", "--delay", "80", "1")
    # The runs take the compositor's answers to the clicks, if any, with them.
    run_solved(window, pell, "61", 11)
    run_failing(window, pell, "abc", [], "'abc' ist kein gültiger Integerwert.")
    run_solved(window, pell, "61", 11)
    check(running(pid), "the program still runs after the title bar's clicks")
    after, shot = screen.changed_area(base, "the window after the clicks")
    check(after == frame, "the window stays where and as large as it was: %r, before %r"
          % (after, frame))
    os.makedirs(os.path.dirname(screenshot), exist_ok=True)
    shot.crop(after).save(screenshot)
    print("     screenshot %s" % screenshot)


def check_x11_preferred(program, socket):
    """With DISPLAY set besides WAYLAND_DISPLAY and no platform named, the
    window opens through X11."""
    environment = {name: value for name, value in os.environ.items()
                   if name != "QT_QPA_PLATFORM"}
    environment["WAYLAND_DISPLAY"] = socket
    process = subprocess.Popen([program], env=environment, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        found = wait_for(lambda: subprocess.run(
            ["xdotool", "search", "--name", TITLE], capture_output=True).returncode == 0
            or process.poll() is not None, "the window on X11")
        check(found and process.poll() is None,
              "DISPLAY and WAYLAND_DISPLAY set: the window opens on X11")
    finally:
        process.terminate()
        process.wait(timeout=10)


def main():
    name, program, pell, screenshot = sys.argv[1:5]

    def run(socket, screen):
        base = screen.stable_shot("the compositor's empty screen")
        environment = {"DISPLAY": None, "QT_QPA_PLATFORM": None, "WAYLAND_DISPLAY": socket}

        def drive(window, pid):
            check_title_bar(window, pid, pell, screen, base, screenshot)

        status = run_window(program, drive, environment)
        if name == "weston":
            check_x11_preferred(program, socket)
        return verdict() if status == 0 else status

    return in_compositor(name, run)


if __name__ == "__main__":
    sys.exit(main())
