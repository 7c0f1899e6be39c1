#!/usr/bin/env bash
# Checks the layout of every C++ file against .clang-format (scripts/format.sh); builds the
# debug configuration and runs every test through CTest, once each (a test that fails fails
# the run: there is no retry); then the same tests built with AddressSanitizer and UBSan
# (LeakSanitizer included); then a short run of each fuzz target of the loaders
# (scripts/fuzz.sh, skipped with a message where clang is missing). The exit status is the
# tests' result: non-zero when any stage failed. Extra arguments go to both ctest runs (for
# example -R CommandLine).
#
# BS_TEST_STAGES picks the stages, in this order: "format debug asan fuzz" by default (what CI
# runs); BS_TEST_STAGES=debug is the quick run. BS_FUZZ_SECONDS sets each fuzz target's time
# (20). Without a display the tests run under a virtual X server, so the window tests run too.
# Both builds always take every source and test file (BS_SOURCE_EXCLUDE and BS_TEST_EXCLUDE
# are cleared).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
bs_install_deps

stages=" ${BS_TEST_STAGES:-format debug asan fuzz} "
for s in $stages; do
    case "$s" in
        format | debug | asan | fuzz) ;;
        *) echo "test.sh: unknown stage '$s' in BS_TEST_STAGES (format, debug, asan, fuzz)" >&2; exit 2 ;;
    esac
done
jobs="$(nproc)"
# The window tests fail instead of skipping when no window opens: here they must run.
export BS_REQUIRE_WINDOW=1
# ccache hits across checkouts in other folders (CI clones afresh): paths are hashed
# relative to the checkout.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true

runner=()
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    # Tall enough for the 720x1280 portrait window to open at full size.
    runner=(xvfb-run -a -s "-screen 0 1280x1440x24")
fi

passed=0 failed=0
stage() {
    local name=$1
    shift
    echo "==== $name"
    local start=$SECONDS
    if "$@"; then
        passed=$((passed + 1))
        echo "==== $name: passed in $((SECONDS - start)) s"
    else
        failed=$((failed + 1))
        echo "==== $name FAILED (after $((SECONDS - start)) s)"
    fi
}

# The whole game and every test, whatever a developer's cache left out, and no warnings
# (fuzz.sh reads BS_WERROR too).
whole=(-DBS_SOURCE_EXCLUDE= -DBS_TEST_EXCLUDE= -DBS_WERROR=ON)
export BS_WERROR=ON

debug_stage() {
    cmake --preset debug "${whole[@]}" &&
        cmake --build --preset debug -j "$jobs" &&
        "${runner[@]}" ctest --preset debug -j "$jobs" "$@"
}

# The unit, battle and window tests again under the sanitizers; only the test binary is
# built (no game, no benchmarks). The end-to-end tests (the suites of tests/e2e/, each a whole
# game played in a window for minutes) run in the debug stage only: their suites are read
# from the sources, so a new end-to-end file is left out here without a list to keep (a
# parameterised suite's tests carry their instantiation's name in front: "Phones/...").
e2e_suites() {
    grep -ho '^TEST[_FP]*( *[A-Za-z0-9_]*' tests/e2e/*.cpp | sed 's/.*( *//' | sort -u | paste -sd '|'
}
asan_stage() {
    local e2e
    e2e="$(e2e_suites)"
    cmake --preset asan -DBS_BUILD_BENCH=OFF "${whole[@]}" &&
        cmake --build --preset asan -j "$jobs" --target battle-tests &&
        "${runner[@]}" ctest --preset asan -j "$jobs" ${e2e:+-E "^([A-Za-z0-9_]+/)?($e2e)\\."} "$@"
}

[[ "$stages" == *" format "* ]] && stage "layout of the C++ files (clang-format)" bash scripts/format.sh
[[ "$stages" == *" debug "* ]] && stage "debug build and tests" debug_stage "$@"
[[ "$stages" == *" asan "* ]] && stage "tests under AddressSanitizer and UBSan" asan_stage "$@"
[[ "$stages" == *" fuzz "* ]] && stage "fuzz targets, ${BS_FUZZ_SECONDS:-20} s each" \
    bash scripts/fuzz.sh "${BS_FUZZ_SECONDS:-20}"

echo "stages: $passed passed, $failed failed, in $SECONDS s"
[ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
