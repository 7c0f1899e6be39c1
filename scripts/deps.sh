#!/usr/bin/env bash
# The Debian packages the build, the game and the tests need, and the one function that
# installs whichever are missing. Sourced by play.sh and test.sh; keep the list here only.

BS_PACKAGES=(
    # toolchain
    build-essential cmake ninja-build ccache pkg-config
    # libraries the engine links
    libsdl2-dev libepoxy-dev libgl-dev libegl-dev libgl1-mesa-dri
    libglm-dev nlohmann-json3-dev libstb-dev
    libbullet-dev librecast-dev libopenal-dev libimgui-dev
    # tests and benchmarks; clang and its runtimes for the fuzz targets, jq for the soak,
    # python3 as an independent JSON parser, clang-format for the layout check
    libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev jq python3 clang-format
    # run time: interface font, a virtual X server for windowed tests without a display
    fonts-dejavu-core fonts-league-spartan xvfb xauth
)

# Installs the missing packages with apt-get (as root directly, otherwise through sudo).
# The package index is refreshed once, and only when something is missing.
bs_install_deps() {
    local missing=()
    local pkg
    for pkg in "${BS_PACKAGES[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done
    if [ ${#missing[@]} -eq 0 ]; then
        return 0
    fi

    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null 2>&1; then
            echo "error: missing packages (${missing[*]}) and not root, and sudo is not available" >&2
            return 1
        fi
        sudo=(sudo)
    fi

    echo "Installing missing packages: ${missing[*]}"
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q || return 1
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
        "${missing[@]}" || return 1
}
