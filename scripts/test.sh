#!/usr/bin/env bash
# Builds the debug configuration and runs every test through CTest; the exit status is the
# tests' result. Extra arguments go to ctest (for example -R CommandLine).
# Without a display the tests run under a virtual X server, so the window tests run too.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
bs_install_deps

jobs="$(nproc)"
cmake --preset debug
cmake --build --preset debug -j "$jobs"

runner=()
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    # Tall enough for the 720x1280 portrait window to open at full size.
    runner=(xvfb-run -a -s "-screen 0 1280x1440x24")
fi
"${runner[@]}" ctest --preset debug -j "$jobs" "$@"
