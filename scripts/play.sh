#!/usr/bin/env bash
# Builds the release configuration and plays the game. Arguments go to the game
# (see ./scripts/play.sh --help).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
bs_install_deps

cmake --preset release
cmake --build --preset release --target battle-sandbox

needs_display=1
for arg in "$@"; do
    case "$arg" in
        --headless | --help | -h) needs_display=0 ;;
    esac
done
if [ "$needs_display" = 1 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] &&
    [ -z "${SDL_VIDEODRIVER:-}" ]; then
    cat >&2 <<'MSG'
error: no display to open the game's window on (DISPLAY and WAYLAND_DISPLAY are not set).
  Run without a window:       ./scripts/play.sh --headless --frames 600
  Or on a virtual display:    xvfb-run -a -s "-screen 0 1280x1440x24" ./scripts/play.sh --skip-logo --frames 60 --screenshot shot.png
MSG
    exit 1
fi
exec build/release/battle-sandbox "$@"
