#!/usr/bin/env bash
# Builds the release configuration and plays the game. Arguments go to the game
# (see ./scripts/play.sh --help).
set -euo pipefail
cd "$(dirname "$0")/.."

# Whether the arguments ask for the window: not --headless or --help, nor the commands that
# never open one (sim, config). Options that take a value skip it.
needs_display=1
skip_value=0
for arg in "$@"; do
    if [ "$skip_value" = 1 ]; then
        skip_value=0
        continue
    fi
    case "$arg" in
        --headless | --help | -h) needs_display=0 ;;
        --frames | --screenshot | --data-dir | --seed | --window) skip_value=1 ;;
        -*) ;;
        sim | config) needs_display=0; break ;;
        *) break ;; # another command: everything after it is its own
    esac
done
# Checked before anything is installed or built, so a missing display is said at once.
if [ "$needs_display" = 1 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] &&
    [ -z "${SDL_VIDEODRIVER:-}" ]; then
    cat >&2 <<'MSG'
error: no display to open the game's window on (DISPLAY, WAYLAND_DISPLAY and SDL_VIDEODRIVER are not set).
  Run without a window:       ./scripts/play.sh --headless --frames 600
  Or on a virtual display:    xvfb-run -a -s "-screen 0 1280x1440x24" ./scripts/play.sh --skip-logo --frames 60 --screenshot shot.png
                              (xvfb-run is there once ./scripts/play.sh --headless or ./scripts/test.sh
                              has installed the packages)
  Or drawn offscreen (EGL):   SDL_VIDEODRIVER=offscreen ./scripts/play.sh --skip-logo --frames 60 --screenshot shot.png
MSG
    exit 1
fi

source scripts/deps.sh
bs_install_deps

cmake --preset release
cmake --build --preset release --target battle-sandbox
exec build/release/battle-sandbox "$@"
