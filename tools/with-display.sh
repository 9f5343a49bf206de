#!/usr/bin/env bash
# Runs a command with a private X display (Xvfb) and a window manager, which JUCE's X11 code
# needs before it shows any window. Used for the tests that open editors.
set -euo pipefail
if ! command -v Xvfb >/dev/null; then
  exec "$@"
fi
display=""
for n in $(seq 90 140); do
  if [ ! -e "/tmp/.X${n}-lock" ] && [ ! -e "/tmp/.X11-unix/X${n}" ]; then display=":${n}"; break; fi
done
[ -n "$display" ] || { echo "no free X display" >&2; exit 1; }
# 1300 lines: the editor may take 90 % of the display's height, and its full design size is 1154.
Xvfb "$display" -screen 0 1920x1300x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
cleanup() { kill "${wm_pid:-}" "$xvfb_pid" 2>/dev/null || true; wait 2>/dev/null || true; }
trap cleanup EXIT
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
