#!/usr/bin/env bash
# Runs a command with a private X display (Xvfb) and a window manager, which JUCE's X11 code
# needs before it shows any window. Used for the tests that open editors.
set -euo pipefail
if ! command -v Xvfb >/dev/null; then
  exec "$@"
fi
# The server picks a free display number itself (-displayfd): choosing one here and starting the
# server after would race with other test runs, which could then share a display, its pointer
# and its keyboard.
number_file="$(mktemp /tmp/halvessa-display-XXXXXX)"
# 1300 lines: the editor may take 90 % of the display's height, and its full design size is 1154.
Xvfb -displayfd 3 -screen 0 1920x1300x24 -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
xvfb_pid=$!
cleanup() { kill "${wm_pid:-}" "$xvfb_pid" 2>/dev/null || true; wait 2>/dev/null || true; rm -f "$number_file"; }
trap cleanup EXIT
for _ in $(seq 1 100); do [ -s "$number_file" ] && break; sleep 0.05; done
[ -s "$number_file" ] || { echo "Xvfb did not start" >&2; exit 1; }
display=":$(head -n 1 "$number_file")"
export DISPLAY="$display"
for _ in $(seq 1 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
# Free dialog mode: the GUI tests mark their windows as dialogs, which matchbox then leaves at the
# size they ask for (it fills the screen with every normal window).
if command -v matchbox-window-manager >/dev/null; then
  matchbox-window-manager -use_titlebar no -use_dialog_mode free >/dev/null 2>&1 &
  wm_pid=$!
  sleep 0.5
fi
"$@"
