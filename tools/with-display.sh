#!/usr/bin/env bash
# Runs a command with a private X display (Xvfb) and a window manager, which JUCE's X11 code
# needs before it shows any window. Used for the tests that open editors.
set -euo pipefail
if ! command -v Xvfb >/dev/null; then
  exec "$@"
fi
# Xvfb picks a free display number itself and reports it once it accepts connections: several
# runs started at once (other checkouts, CI jobs) never end up sharing, or killing, one server.
ready="$(mktemp /tmp/halvessa-display-XXXXXX)"
# 1300 lines: the editor may take 90 % of the display's height, and its full design size is 1154.
Xvfb -displayfd 3 -screen 0 1920x1300x24 -nolisten tcp 3>"$ready" >/dev/null 2>&1 &
xvfb_pid=$!
cleanup() { kill "${wm_pid:-}" "$xvfb_pid" 2>/dev/null || true; wait 2>/dev/null || true; rm -f "$ready"; }
trap cleanup EXIT
for _ in $(seq 1 200); do
  [ -s "$ready" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || { echo "Xvfb did not start" >&2; exit 1; }
  sleep 0.05
done
[ -s "$ready" ] || { echo "Xvfb did not report a display" >&2; exit 1; }
export DISPLAY=":$(tr -dc '0-9' <"$ready")"
# Free dialog mode: the GUI tests mark their windows as dialogs, which matchbox then leaves at the
# size they ask for (it fills the screen with every normal window).
if command -v matchbox-window-manager >/dev/null; then
  # JUCE looks up the window manager's atoms (WM_PROTOCOLS...) once, when it connects: a test
  # that connects before the manager is up creates windows with a missing atom and dies of
  # BadAtom. The manager announces itself on the root window once it runs.
  # A loaded machine may take a while, and now and then the manager exits at once: it gets
  # three starts. Without it every window test would die of BadAtom, so its absence stops the
  # run here with a message that says why.
  wm_up=0
  for _attempt in 1 2 3; do
    matchbox-window-manager -use_titlebar no -use_dialog_mode free >/dev/null 2>&1 &
    wm_pid=$!
    for _ in $(seq 1 600); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && { wm_up=1; break; }
      kill -0 "$wm_pid" 2>/dev/null || break
      sleep 0.05
    done
    [ "$wm_up" = 1 ] && break
  done
  [ "$wm_up" = 1 ] || { echo "matchbox-window-manager did not start on $DISPLAY" >&2; exit 1; }
fi
"$@"
