#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The window program under a real X server (Xvfb), driven from outside over
# the accessibility bus. Needs no display of its own.
# Usage: desktop_test.sh WINDOW_PROGRAM PELL_PROGRAM SCREENSHOT
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

# A private runtime folder: Qt wants one, and the test leaves nothing behind.
runtime=$(mktemp -d)
chmod 700 "$runtime"
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR=$runtime
unset WAYLAND_DISPLAY

"$here/../support/with-xvfb" \
  dbus-run-session -- /usr/bin/python3 "$here/desktop_test.py" "$@"
