#!/usr/bin/env bash
# Builds the fuzz targets of the loaders with clang (libFuzzer, AddressSanitizer, UBSan) and
# runs each for SECONDS (default 60), all at once. Exit status 1 when a target found a crash,
# a leak, undefined behaviour or a broken property; the input is kept under
# <build>/artifacts/<target>/ and reproduces with `<build>/fuzz-<target> <file>`.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]      targets: game-data config (default: both)
#
# Without clang or its libFuzzer runtime (Debian: clang, libclang-rt-14-dev) it says so and
# exits 0. The build goes to build/fuzz (BS_FUZZ_BUILD_DIR overrides); the corpus grown
# there is kept between runs and starts from the seeds: fuzz/corpus/game_data (saved player
# data) and assets/config (the shipped configuration).
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"

seconds="${1:-60}"
[ $# -gt 0 ] && shift
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(game-data config)
seeds_of() {
    case "$1" in
        game-data) echo "$root/fuzz/corpus/game_data" ;;
        config) echo "$root/assets/config" ;;
        *) return 1 ;;
    esac
}
usage="usage: scripts/fuzz.sh [SECONDS] [game-data|config ...]"
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
    echo "$usage" >&2
    exit 2
fi
for t in "${targets[@]}"; do
    seeds_of "$t" >/dev/null || { echo "fuzz: unknown target '$t'; $usage" >&2; exit 2; }
done

cxx="${BS_FUZZ_CXX:-clang++}"
cc="${BS_FUZZ_CC:-clang}"
if ! command -v "$cxx" >/dev/null 2>&1 || ! command -v "$cc" >/dev/null 2>&1; then
    echo "fuzz: skipped: $cxx is not installed (Debian packages clang and libclang-rt-14-dev)"
    exit 0
fi
probe="$(mktemp -d)"
trap 'rm -rf "$probe"' EXIT
printf 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }\n' > "$probe/probe.cpp"
if ! "$cxx" -fsanitize=fuzzer,address,undefined "$probe/probe.cpp" -o "$probe/probe" 2>"$probe/log"; then
    echo "fuzz: skipped: $cxx cannot link libFuzzer with the sanitizers (Debian package libclang-rt-14-dev):"
    sed 's/^/    /' "$probe/log" | head -5
    exit 0
fi

build="${BS_FUZZ_BUILD_DIR:-$root/build/fuzz}"
jobs="${BS_FUZZ_JOBS:-$(nproc)}"
mkdir -p "$build"
# -O1 keeps the fuzzers fast while the asserts (Debug) stay on.
CC="$cc" CXX="$cxx" cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_FLAGS_DEBUG="-g -O1" -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
    -DBS_FUZZ=ON -DBS_BUILD_TESTS=OFF -DBS_BUILD_BENCH=OFF -DBS_WERROR="${BS_WERROR:-OFF}" \
    >"$build/configure.log" 2>&1 \
    || { cat "$build/configure.log"; exit 1; }
cmake --build "$build" -j "$jobs" --target "${targets[@]/#/fuzz-}"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
pids=()
for t in "${targets[@]}"; do
    seeds="$(seeds_of "$t")"
    mkdir -p "$build/corpus/$t" "$build/artifacts/$t"
    echo "fuzz: $t for $seconds s (log: $build/fuzz-$t.log)"
    # Each fuzzer writes its scratch files in its own folder and its findings to artifacts/.
    "$build/fuzz-$t" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 -print_final_stats=1 \
        -dict="$root/fuzz/json.dict" -artifact_prefix="$build/artifacts/$t/" \
        "$build/corpus/$t" "$seeds" >"$build/fuzz-$t.log" 2>&1 &
    pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
    t="${targets[$i]}"
    if wait "${pids[$i]}"; then
        runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/fuzz-$t.log" | grep -o '[0-9]*$' || true)"
        echo "fuzz: $t: no finding in ${runs:-?} inputs"
    else
        failed=1
        echo "fuzz: $t: FOUND A PROBLEM; the end of its log ($build/fuzz-$t.log):"
        grep -v '^ *#[0-9]* 0x' "$build/fuzz-$t.log" | tail -25 | sed 's/^/    /'
        ls "$build/artifacts/$t"/* 2>/dev/null | sed 's/^/    kept input: /' || true
    fi
    rm -rf "/dev/shm/bs-fuzz-${pids[$i]}"
done
exit "$failed"
