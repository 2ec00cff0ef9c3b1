# SPDX-License-Identifier: MIT
"""The window program on the desktops people have, and its terminal answers.

Modes:
  dark PROGRAM PELL SCREENSHOT   under openbox with a dark KDE colour scheme:
                                 the colours of the form and its label, the
                                 clipboard and the keyboard through X
  scaled PROGRAM                 under openbox at scale factor 2 on a screen
                                 too short for the window: its title bar
  fractional PROGRAM SCALE SHOT  at scale factor 1.25 or 1.5, or "dpi144"
                                 (Xft.dpi): the list's four edges
  restore PROGRAM PELL           under openbox: the list after minimise and
                                 restore
  long-box PROGRAM SCALE         under openbox at scale factor 1 or 2 on an
                                 800-pixel screen: the error box of a long
                                 text, centred where a short one is, OK on
                                 the screen and clicked through X, its whole
                                 message copied with Ctrl+C
  command-line PROGRAM PELL      --help, --version, a wrong call, no display

The first two run inside a private D-Bus session under Xvfb (desktop_test.sh).
"""

import os
import shutil
import subprocess
import sys
import tempfile

from PIL import Image

from desktop_test import (LONG_TEXTS, Atspi, centre, check, open_context_menu, pell_run, poll,
                          run_solved, run_window, verdict, wait_for)

TITLE = "Pellsche Gleichung"
# The dark scheme's colours: window and button, view, text.
DARK_WINDOW = (49, 54, 59)
DARK_VIEW = (35, 38, 41)
DARK_TEXT = (239, 240, 241)
KDEGLOBALS = """[General]
ColorScheme=BreezeDark

[Colors:Window]
BackgroundNormal={window}
ForegroundNormal={text}

[Colors:View]
BackgroundNormal={view}
ForegroundNormal={text}

[Colors:Button]
BackgroundNormal={window}
ForegroundNormal={text}

[Colors:Selection]
BackgroundNormal=61,174,233
ForegroundNormal={text}
"""


def rgb(colour):
    return ",".join(str(channel) for channel in colour)


def luminance(colour):
    def linear(channel):
        channel /= 255.0
        return channel / 12.92 if channel <= 0.04045 else ((channel + 0.055) / 1.055) ** 2.4
    red, green, blue = colour
    return 0.2126 * linear(red) + 0.7152 * linear(green) + 0.0722 * linear(blue)


def contrast(a, b):
    lighter, darker = max(luminance(a), luminance(b)), min(luminance(a), luminance(b))
    return (lighter + 0.05) / (darker + 0.05)


def pixels(path, x, y, width, height):
    """The colours of a rectangle of the image, as (red, green, blue) tuples."""
    text = subprocess.run(
        ["convert", path, "-crop", "%dx%d+%d+%d" % (width, height, x, y), "+repage",
         "-depth", "8", "txt:-"],
        capture_output=True, check=True, text=True).stdout
    colours = []
    for line in text.splitlines()[1:]:
        values = line.split("(")[1].split(")")[0].split(",")
        colours.append(tuple(int(float(value)) for value in values[:3]))
    return colours


def start_openbox():
    """Starts openbox and waits until it manages the screen: a window mapped
    before that gets no frame."""
    manager = subprocess.Popen(["openbox"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def managing():
        # The window manager names its check window on the root window once
        # it has taken the screen.
        result = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                                capture_output=True, text=True, check=False)
        return "window id #" in result.stdout or manager.poll() is not None

    wait_for(managing, "openbox to manage the screen")
    if manager.poll() is not None:
        raise AssertionError("openbox ended with status %d" % manager.returncode)
    return manager


def xdotool(*arguments):
    return subprocess.run(["xdotool", *arguments], capture_output=True, check=True,
                          text=True).stdout


def click(accessible, button="1"):
    x, y = centre(accessible)
    xdotool("mousemove", str(x), str(y), "click", button)


def copy_to_clipboard(text):
    # xclip stays running as the clipboard's owner: never wait on its pipes.
    with subprocess.Popen(["xclip", "-selection", "clipboard", "-i"], stdin=subprocess.PIPE,
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL) as xclip:
        xclip.stdin.write(text.encode("utf-8"))
        xclip.stdin.close()
        xclip.wait(timeout=10)


def line_image(line):
    """The pixels of a list line on the screen."""
    extents = Atspi.Component.get_extents(line, Atspi.CoordType.SCREEN)
    with tempfile.NamedTemporaryFile(suffix=".png") as png:
        subprocess.run(["import", "-window", "root", "-crop", "%dx%d+%d+%d" % (
            extents.width, extents.height, extents.x, extents.y), "+repage", png.name], check=True)
        image = Image.open(png.name).convert("RGB")
        image.load()
    return image


def check_restore_selects_nothing(window):
    """A click below the list's lines gives it the focus and selects no line;
    after the window is minimised and restored, the list's current line is
    drawn as before, not as if it were selected."""
    extents = Atspi.Component.get_extents(window.list, Atspi.CoordType.SCREEN)
    xdotool("mousemove", str(extents.x + extents.width // 2),
            str(extents.y + extents.height - 20), "click", "1")
    wait_for(lambda: window.list.get_state_set().contains(Atspi.StateType.FOCUSED),
             "the list to take the focus")
    first = window.list.get_child_at_index(0)
    # The bus shows the focus a moment before the list is drawn with it:
    # the line's pixels once two screenshots in a row agree.
    images = [line_image(first)]
    wait_for(lambda: images.append(line_image(first)) or
             images[-1].tobytes() == images[-2].tobytes(), "the focused list drawn")
    before = images[-1]
    client = xdotool("search", "--classname", "pellsche-gleichung").split()[0]
    xdotool("windowminimize", "--sync", client)
    wait_for(lambda: not window.frame.get_state_set().contains(Atspi.StateType.ACTIVE),
             "the window to lose the focus")
    xdotool("windowactivate", "--sync", client)
    wait_for(lambda: window.list.get_state_set().contains(Atspi.StateType.FOCUSED),
             "the list to have the focus again")
    # Until the window is drawn again the screen shows black there.
    after = poll(lambda: line_image(first), lambda image: image.tobytes() == before.tobytes())
    selected = [line.get_name() for line in
                (window.list.get_child_at_index(row) for row in range(window.list.get_child_count()))
                if line is not None and line.get_state_set().contains(Atspi.StateType.SELECTED)]
    check(selected == [] and after.tobytes() == before.tobytes(),
          "after minimise and restore no line looks selected: the first line is drawn as before "
          "(selected %r)" % selected)


def check_dark_colours(window, screenshot):
    window.screenshot(screenshot)
    background = pixels(screenshot, 4, 4, 1, 1)[0]
    check(luminance(background) < 0.2,
          "the dark scheme's form is dark (read %r)" % (background,))
    label = pixels(screenshot, 24, 20, 26, 14)
    brightest = max(label, key=luminance)
    check(contrast(brightest, background) >= 4.5,
          "the label \"D = \" reads on the form: %r on %r, contrast %.1f"
          % (brightest, background, contrast(brightest, background)))
    view = pixels(screenshot, 250, 400, 1, 1)[0]
    check(luminance(view) < 0.2, "the list is dark too (read %r)" % (view,))


def check_paste_through_x(window, pell):
    expected, _ = pell_run(pell, "61")
    copy_to_clipboard("61\n")
    click(window.edit)
    xdotool("key", "ctrl+a", "ctrl+v")
    wait_for(lambda: window.text() == "61", "Edit1 to hold 61 after pasting 61 with its line break")
    check(window.text() == "61", "pasting \"61\\n\" leaves 61 in Edit1")
    window.press()
    window.wait_for_lines(expected, "D = 61 pasted: every line as pell prints it")


def check_shift_f10(window):
    click(window.list)
    entries = open_context_menu(window.list, lambda: xdotool("key", "shift+F10"))
    check([name for name, _ in entries][:2] == ["Kopieren\tStrg+C", "Alles auswählen\tStrg+A"],
          "Shift+F10 opens the list's menu (read %r)" % entries)
    click(window.edit)
    entries = open_context_menu(window.edit, lambda: xdotool("key", "shift+F10"))
    check([name.split("\t")[0] for name, _ in entries][:1] == ["Rückgängig"],
          "Shift+F10 opens the field's menu (read %r)" % entries)


def check_copy_error_box(window, text="abc"):
    """Ctrl+C in the error box puts its whole message on the clipboard; the
    box stays open."""
    message = "'%s' ist kein gültiger Integerwert." % text
    window.set_text(text)
    window.press()
    box = wait_for(window.alert, "the error box")
    wait_for(lambda: box.get_state_set().contains(Atspi.StateType.ACTIVE), "the box to be active")
    xdotool("key", "ctrl+c")

    def clipboard():
        try:
            result = subprocess.run(["xclip", "-selection", "clipboard", "-o"],
                                    capture_output=True, timeout=10)
        except subprocess.TimeoutExpired:
            return None  # the owner did not answer in time; ask again
        return result.stdout.decode("utf-8") if result.returncode == 0 else None

    copied = poll(clipboard, lambda text: text == message)
    check(copied == message, "Ctrl+C in the error box copies its message (read %r)"
          % (copied if copied is None or len(copied) < 80 else copied[:80] + "…"))


def dark(program, pell, screenshot):
    manager = start_openbox()
    try:
        with tempfile.TemporaryDirectory() as config:
            with open(os.path.join(config, "kdeglobals"), "w") as kdeglobals:
                kdeglobals.write(KDEGLOBALS.format(window=rgb(DARK_WINDOW), view=rgb(DARK_VIEW),
                                                   text=rgb(DARK_TEXT)))
            scheme = {"QT_QPA_PLATFORMTHEME": "kde", "KDE_SESSION_VERSION": "5",
                      "XDG_CURRENT_DESKTOP": "KDE", "XDG_CONFIG_HOME": config}

            def drive(window, _pid):
                check(window.frame.get_role() == Atspi.Role.FRAME, "the window is a frame")
                check_paste_through_x(window, pell)
                check_shift_f10(window)
                check_dark_colours(window, screenshot)
                check_copy_error_box(window)
                window.read_and_close_box()

            return run_window(program, drive, scheme)
    finally:
        manager.terminate()
        manager.wait()


def restore(program, pell):
    manager = start_openbox()
    try:
        def drive(window, _pid):
            run_solved(window, pell, "61", 11)
            check_restore_selects_nothing(window)

        return run_window(program, drive)
    finally:
        manager.terminate()
        manager.wait()


def long_box(program, scale):
    """The error box of texts far too long for it, on a 1280 x 800 screen."""
    factor = float(scale)
    manager = start_openbox()
    try:
        def drive(window, _pid):
            window.set_text("abc")
            window.press()
            short_centre = centre(wait_for(window.alert, "the error box of \"abc\""))
            window.read_and_close_box()
            for name, text in LONG_TEXTS:
                check_copy_error_box(window, text)
                _, _, labels, extents, ok = wait_for(window.read_box, "the error box")
                check(labels == ["'%s' ist kein gültiger Integerwert." % text],
                      "%s: a screen reader reads the whole message" % name)
                # Qt gives the bus its coordinates unscaled.
                box_area = [round(value * factor) for value in
                            (extents.x, extents.y, extents.width, extents.height)]
                check(box_area[0] >= 0 and box_area[1] >= 0 and box_area[0] + box_area[2] <= 1280
                      and box_area[1] + box_area[3] <= 800,
                      "%s at scale %s: the box is on the screen (%r)" % (name, scale, box_area))
                box_centre = centre(window.alert())
                check(abs(box_centre[0] - short_centre[0]) <= 2
                      and abs(box_centre[1] - short_centre[1]) <= 2,
                      "%s: the box is centred where the box of \"abc\" is (%r, that one's %r)"
                      % (name, box_centre, short_centre))
                x, y = (round(value * factor) for value in centre(ok))
                xdotool("mousemove", str(x), str(y), "click", "1")
                closed = poll(lambda: window.alert() is None, bool)
                check(closed, "%s at scale %s: a click on OK at (%d, %d) closes the box"
                      % (name, scale, x, y))
                if not closed:
                    Atspi.Action.do_action(ok, 0)
                    wait_for(lambda: window.alert() is None, "the box to close")

        return run_window(program, drive, {"QT_SCALE_FACTOR": scale})
    finally:
        manager.terminate()
        manager.wait()


def xwininfo(*arguments):
    """What xwininfo says of a window, as a dictionary of its "name: value" lines."""
    text = subprocess.run(["xwininfo", *arguments], capture_output=True, check=True,
                          text=True).stdout
    fields = {}
    for line in text.splitlines():
        name, _, value = line.strip().partition(":")
        fields[name] = value.strip()
    return fields


def frame_and_client():
    """The top-left corners and heights (in screen pixels) of the window
    manager's frame and of the window in it. The window is the largest one
    named after the title (Qt also names a hidden 1x1 window so); the frame
    is its ancestor just below the root window. None while there is no such
    window, or when one goes away or is reparented while it is asked."""
    def corner_and_height(window_id):
        fields = xwininfo("-id", window_id)
        return (int(fields["Absolute upper-left X"]), int(fields["Absolute upper-left Y"]),
                int(fields["Height"]))

    try:
        clients = []
        for window_id in xdotool("search", "--name", TITLE).split():
            fields = dict(line.split("=") for line in
                          xdotool("getwindowgeometry", "--shell", window_id).split())
            clients.append((int(fields["WIDTH"]) * int(fields["HEIGHT"]), window_id))
        client = max(clients)[1]
        frame = client
        while True:
            tree = xwininfo("-tree", "-id", frame)
            parent = tree["Parent window id"].split()[0]
            if parent == tree["Root window id"].split()[0]:
                break
            frame = parent
        return corner_and_height(frame), corner_and_height(client)
    except (subprocess.CalledProcessError, KeyError, ValueError):
        return None


def requested_location():
    """Where the program asked the window manager to put its window."""
    hints = subprocess.run(["xprop", "-name", TITLE, "WM_NORMAL_HINTS"], capture_output=True,
                           check=True, text=True).stdout
    for line in hints.splitlines():
        if "specified location:" in line:
            x, y = line.split(":")[1].split(",")
            return int(x), int(y)
    return None


def scaled(program):
    manager = start_openbox()
    try:
        def drive(_window, _pid):
            location = requested_location()
            check(location is not None and location[0] >= 0 and location[1] >= 0,
                  "the window asks for a top-left corner on the screen (%r)" % (location,))
            # The window manager reparents the window once it maps it.
            framed = lambda pair: pair is not None and pair[0][1] < pair[1][1]
            pair = poll(frame_and_client, framed)
            if not framed(pair):
                # What the window manager made of the window, for the failure.
                state = subprocess.run(["xprop", "-name", TITLE, "WM_STATE", "_NET_WM_STATE"],
                                       capture_output=True, text=True, check=False)
                print("     frame and window %r, openbox %s, %s" % (
                    pair, "running" if manager.poll() is None else
                    "ended with status %d" % manager.returncode, state.stdout.strip()))
                check(False, "the window manager frames the window")
                return
            frame, client = pair
            check(client[2] > 1000, "at scale 2 the window is taller than the screen (%d px)"
                  % client[2])
            check(frame[0] >= 0 and frame[1] >= 0,
                  "the frame's top-left corner is on the screen (%d, %d)" % frame[:2])
            check(frame[1] < client[1] < 100,
                  "the title bar is on the screen: frame top %d, window top %d"
                  % (frame[1], client[1]))

        return run_window(program, drive, {"QT_SCALE_FACTOR": "2"})
    finally:
        manager.terminate()
        manager.wait()


def border_lines(path, across, along, vertical):
    """The positions of the frame lines that a line through the image
    crosses: at x = across from top to bottom when vertical, else at
    y = across from left to right, within along (first, last)."""
    image = Image.open(path).convert("L")
    positions = []
    for position in range(along[0], along[1] + 1):
        pixel = image.getpixel((across, position) if vertical else (position, across))
        # The frame is grey on the white list and form.
        if pixel < 235 and (not positions or positions[-1][-1] != position - 1):
            positions.append([position])
        elif pixel < 235:
            positions[-1].append(position)
    return [run[0] for run in positions]


def fractional(program, scale, screenshot):
    """At a fractional scale (QT_SCALE_FACTOR, or Xft.dpi 144 as "dpi144")
    the empty list is framed on all four sides."""
    environment = {}
    if scale == "dpi144":
        subprocess.run(["xrdb", "-nocpp", "-merge"], input=b"Xft.dpi: 144\n", check=True)
        factor = 1.5
    else:
        environment["QT_SCALE_FACTOR"] = scale
        factor = float(scale)

    def drive(_window, _pid):
        _, client = wait_for(frame_and_client, "the window")
        x, y = client[0], client[1]
        # The list: 16, 56, 473 wide, at most 438 high, in the form's pixels.
        middle_x = x + round((16 + 473 / 2) * factor)
        middle_y = y + round((56 + 438 / 2) * factor)
        top, bottom = y + round(52 * factor), y + round((56 + 438 + 4) * factor)
        left, right = x + round(12 * factor), x + round((16 + 473 + 4) * factor)

        def framed():
            take_screenshot_of_screen(screenshot)
            across = border_lines(screenshot, middle_x, (top, bottom), True)
            along = border_lines(screenshot, middle_y, (left, right), False)
            return (across, along) if len(across) >= 1 and len(along) >= 2 else None

        across, along = wait_for(framed, "the list drawn")
        check(len(across) == 2 and across[1] - across[0] >= (438 - 14) * factor,
              "scale %s: the list's top and bottom edges (rows %r)" % (scale, across))
        check(len(along) == 2 and along[1] - along[0] >= 472 * factor,
              "scale %s: the list's left and right edges (columns %r)" % (scale, along))

    return run_window(program, drive, environment)


def take_screenshot_of_screen(path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    subprocess.run(["import", "-window", "root", path], check=True)


def answer(program, arguments, environment):
    result = subprocess.run([program, *arguments], capture_output=True, check=False, text=True,
                            env=environment, timeout=30)
    return result.returncode, result.stdout, result.stderr


QT_PLUGINS = "/usr/lib/x86_64-linux-gnu/qt6/plugins"


def check_no_wayland_plugin(program, without_display):
    """A Wayland session without X11 and without Qt's Wayland plugin: a copy
    of the program beside a qt.conf whose plugin folder lacks it, as on a
    machine without qt6-wayland."""
    message = ("pellsche-gleichung: Qt fehlt das Wayland-Plugin, ohne das sich das Fenster in "
               "der Wayland-Sitzung nicht öffnet; es ist im Debian-Paket qt6-wayland "
               "(apt install qt6-wayland).\n")
    with tempfile.TemporaryDirectory() as folder:
        plugins = os.path.join(folder, "plugins")
        os.makedirs(os.path.join(plugins, "platforms"))
        for entry in os.listdir(QT_PLUGINS):
            if entry != "platforms":
                os.symlink(os.path.join(QT_PLUGINS, entry), os.path.join(plugins, entry))
        for plugin in os.listdir(os.path.join(QT_PLUGINS, "platforms")):
            if not plugin.startswith("libqwayland"):
                os.symlink(os.path.join(QT_PLUGINS, "platforms", plugin),
                           os.path.join(plugins, "platforms", plugin))
        copy = os.path.join(folder, "pellsche-gleichung")
        shutil.copy(program, copy)
        with open(os.path.join(folder, "qt.conf"), "w") as qt_conf:
            qt_conf.write("[Paths]\nPlugins=%s\n" % plugins)
        runtime = os.path.join(folder, "runtime")
        os.mkdir(runtime, 0o700)
        session = dict(without_display, WAYLAND_DISPLAY="wayland-test", XDG_RUNTIME_DIR=runtime)
        for arguments in ([], ["-platform", "wayland"]):
            status, out, err = answer(copy, arguments, session)
            # The German line first, then Qt's own in English as the detail.
            check(status == 1 and out == "" and err.startswith(message) and
                  'qt.qpa.plugin: Could not find the Qt platform plugin "wayland"'
                  in err[len(message):],
                  "WAYLAND_DISPLAY %s without the Wayland plugin: names it and qt6-wayland "
                  "first, Qt's detail after it, status 1 (status %d, %r)"
                  % (" ".join(arguments), status, err[:300]))


def on_terminal(program, arguments, environment):
    """Exit status and standard error of a run whose standard error is a
    pseudo-terminal of the test's own, read as bytes."""
    controller, terminal = os.openpty()
    try:
        process = subprocess.Popen([program, *arguments], stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=terminal, env=environment)
        os.close(terminal)
        terminal = -1
        err = b""
        while True:
            try:
                chunk = os.read(controller, 4096)
            except OSError:  # EIO: every writer has closed the terminal
                break
            if not chunk:
                break
            err += chunk
        return process.wait(timeout=30), err
    finally:
        os.close(controller)
        if terminal >= 0:
            os.close(terminal)


# ESC and BEL (a title), a C1 control (CSI), invalid UTF-8, DEL.
HOSTILE = "--x\x1b]0;T\x07\u009b2J\udcff\x7f"
HOSTILE_QUOTED = b"--x\\x1b]0;T\\a\\xc2\\x9b2J\\xff\\x7f"


def check_quoted_on_terminal(program, pell, without_display):
    """What the window program writes to a terminal is quoted as pell quotes
    it: an argument in its complaint, and a display name in Qt's messages."""
    argument = os.fsencode(HOSTILE)
    status, err = on_terminal(program, [argument], without_display)
    pell_status, pell_err = on_terminal(pell, [argument], without_display)
    # The terminal turns each line break into CR LF.
    complaint = b"unbekannte Option '" + HOSTILE_QUOTED + b"'\r\n"
    check(status == 2 and err.startswith(b"pellsche-gleichung: " + complaint) and
          pell_status == 2 and pell_err.startswith(b"pell: " + complaint),
          "a hostile argument on a terminal: quoted as pell quotes it (status %d, %r; pell %d, %r)"
          % (status, err[:80], pell_status, pell_err[:80]))
    status, err = on_terminal(program, ["-platform", "xcb", "-display", argument],
                              without_display)
    raw = [byte for byte in err if byte < 0x20 and byte not in b"\r\n" or byte == 0x7F]
    check(status == 1 and b"\\x1b]0;T\\a" in err and not raw and b"\xc2\x9b" not in err,
          "a hostile display name on a terminal: Qt's messages quoted (status %d, %r)"
          % (status, err[:300]))


def command_line(program, pell):
    without_display = {name: value for name, value in os.environ.items()
                       if name not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    status, out, err = answer(program, ["--help"], without_display)
    check(status == 0 and out.startswith("Aufruf: pellsche-gleichung [Qt-Optionen]\n")
          and err == "", "--help: the usage on standard output, status 0 (status %d)" % status)
    usage = out
    status, out, err = answer(program, ["-h"], without_display)
    check(status == 0 and out == usage and err == "", "-h: the usage, status 0")
    version = subprocess.run([pell, "--version"], capture_output=True, check=True,
                             text=True).stdout.split(" ")[-1]
    status, out, err = answer(program, ["--version"], without_display)
    check(status == 0 and out == "pellsche-gleichung (Pellsche Gleichung) " + version
          and err == "", "--version: %r, status %d (pell's version %r)" % (out, status, version))
    for wrong, complaint in ((["--xyz"], "unbekannte Option '--xyz'"),
                             (["-platform"], "unbekannte Option '-platform'"),
                             (["61"], "unerwartetes Argument '61'"),
                             (["-style", "fusion", "61"], "unerwartetes Argument '61'")):
        status, out, err = answer(program, wrong, without_display)
        check(status == 2 and out == "" and
              err == "pellsche-gleichung: %s\n%s" % (complaint, usage),
              "%s: the usage on standard error, status 2 (status %d, %r)"
              % (" ".join(wrong), status, err[:60]))
    no_display = ("pellsche-gleichung: kein Bildschirm: weder DISPLAY noch WAYLAND_DISPLAY ist "
                  "gesetzt.\n")
    for variables in ({}, {"DISPLAY": "", "WAYLAND_DISPLAY": ""}):
        status, out, err = answer(program, [], dict(without_display, **variables))
        check(status == 1 and out == "" and err == no_display,
              "no display %r: says so in German, status 1 (status %d, %r)"
              % (variables, status, err[:80]))
    status, out, err = answer(program, ["-platform", "xcb"], without_display)
    check(status == 1 and err == no_display, "-platform xcb without a display: status 1")
    # A display that is named but does not answer: Qt gives up; the program
    # says so in German instead of aborting.
    no_platform = ("pellsche-gleichung: kein Bildschirm: Qt kann die Anzeige nicht öffnen "
                   "(DISPLAY, WAYLAND_DISPLAY oder -platform prüfen).\n")
    for variables, arguments in (({"DISPLAY": ":9999"}, []),
                                 ({"DISPLAY": ":9999"}, ["-platform", "wayland"])):
        status, out, err = answer(program, arguments, dict(without_display, **variables))
        # Qt's lines after the German one; libwayland says itself, before
        # Qt gives up, that XDG_RUNTIME_DIR is not set.
        check(status == 1 and out == "" and no_platform in err and
              "qt.qpa.plugin: Could not load the Qt platform plugin"
              in err[err.find(no_platform) + len(no_platform):],
              "%r %s, nobody answers: says so in German first, then Qt's detail, status 1 "
              "(status %d, %r)" % (variables, " ".join(arguments), status, err[:200]))
    check_no_wayland_plugin(program, without_display)
    check_quoted_on_terminal(program, pell, without_display)
    check_offscreen(program, without_display)
    return verdict()


def waits_for_events(pid):
    """Whether the process's main thread sleeps in poll or ppoll, as Qt's
    event loop does between events."""
    try:
        with open("/proc/%d/syscall" % pid) as syscall:
            return syscall.read().split()[0] in ("7", "271")  # poll, ppoll on x86-64
    except (FileNotFoundError, ProcessLookupError, IndexError):
        return False


def check_offscreen(program, without_display):
    """A platform without a screen needs no display: the window opens there
    and its event loop runs, idle, until the window is closed."""
    with tempfile.TemporaryDirectory() as runtime, tempfile.TemporaryFile() as errors:
        os.chmod(runtime, 0o700)
        window = subprocess.Popen([program, "-platform", "offscreen"], stdout=subprocess.DEVNULL,
                                  stderr=errors, env=dict(without_display, XDG_RUNTIME_DIR=runtime))
        try:
            # Idle for 20 looks in a row: past the start, the first show and
            # paint, which a fault there would not survive.
            idle = [0]

            def settled():
                idle[0] = idle[0] + 1 if waits_for_events(window.pid) else 0
                return window.poll() is not None or idle[0] >= 20

            poll(settled, bool)
            errors.seek(0)
            check(window.poll() is None and idle[0] >= 20,
                  "-platform offscreen without a display: the window runs and waits for events "
                  "(status %r, %d idle looks, %r)"
                  % (window.poll(), idle[0], errors.read().decode("utf-8", "replace")[-300:]))
        finally:
            window.terminate()
            window.wait()


def main():
    mode, arguments = sys.argv[1], sys.argv[2:]
    if mode == "dark":
        return dark(*arguments)
    if mode == "scaled":
        return scaled(*arguments)
    if mode == "fractional":
        return fractional(*arguments)
    if mode == "restore":
        return restore(*arguments)
    if mode == "long-box":
        return long_box(*arguments)
    return command_line(*arguments)


if __name__ == "__main__":
    sys.exit(main())
