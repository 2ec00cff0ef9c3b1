#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A desktop test (a Python script beside this one) under a real X server
# (Xvfb) of the given screen size, in a private D-Bus session for the
# accessibility bus. Needs no display of its own.
# Usage: desktop_test.sh SCREEN SCRIPT ARGUMENT...   (SCREEN as 1280x800x24)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
screen=$1
script=$2
shift 2

# A private runtime folder: Qt wants one, and the test leaves nothing behind.
runtime=$(mktemp -d)
chmod 700 "$runtime"
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR=$runtime
unset WAYLAND_DISPLAY

XVFB_SCREEN=$screen "$here/../support/with-xvfb" \
  dbus-run-session -- /usr/bin/python3 "$here/$script" "$@"
