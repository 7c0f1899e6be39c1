#!/usr/bin/env bash
# The windowed battle frame against a reference build, measured in one run: the two
# builds' `bench-window` take turns (reference, then this build, round after round) so
# that both see the same machine load, and each round's ratio compares neighbours.
#
#   bench/window-vs-reference.sh REFERENCE_BINARY [ROUNDS]
#
# REFERENCE_BINARY is another build's battle-sandbox (for example a worktree of an older
# commit, built with the release preset); it reads its own configuration next to it.
# Prints, per round and build, the median and 99th percentile of the frame's wall time,
# of our own CPU work (`ownCpu`) and of the process's CPU time (llvmpipe's rasteriser
# threads included), the draw calls and the load average, then each round's ratios and
# the median of the rounds' ratios. Not a test: the figures depend on the machine and
# on what else runs on it.
#
# Environment:
#   BS_BENCH_BINARY    this build's battle-sandbox (default build/release/battle-sandbox)
#   BS_BENCH_UNITS     fighters (default 200)
#   BS_BENCH_FRAMES    measured frames per run (default 300)
#   BS_BENCH_ARGS      more arguments for this build (default "--no-msaa --types melee,ranged":
#                      no multisampling and the two types the older builds had, like with like)
#   BS_BENCH_REF_ARGS  more arguments for the reference (default none)
#   BS_BENCH_OUT       folder for the JSON reports (default a fresh temporary one)
set -euo pipefail
if [ $# -lt 1 ] || [ ! -x "$1" ]; then
    echo "usage: bench/window-vs-reference.sh REFERENCE_BINARY [ROUNDS]" >&2
    exit 2
fi
reference="$1"
rounds="${2:-3}"
cd "$(dirname "$0")/.."
current="${BS_BENCH_BINARY:-build/release/battle-sandbox}"
units="${BS_BENCH_UNITS:-200}"
frames="${BS_BENCH_FRAMES:-300}"
read -r -a current_args <<<"${BS_BENCH_ARGS---no-msaa --types melee,ranged}"
read -r -a reference_args <<<"${BS_BENCH_REF_ARGS:-}"
out="${BS_BENCH_OUT:-$(mktemp -d /tmp/bs-window-vs-reference.XXXXXX)}"
mkdir -p "$out"
[ -x "$current" ] || { echo "no battle-sandbox at $current (build the release preset)" >&2; exit 2; }

runner=()
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    runner=(xvfb-run -a -s "-screen 0 1280x1440x24")
fi

run() { # binary json args...
    local binary="$1" json="$2"
    shift 2
    "${runner[@]}" "$binary" bench-window --units "$units" --frames "$frames" --seed 1 --json "$json" "$@" \
        >"${json%.json}.txt" 2>&1 || { cat "${json%.json}.txt" >&2; exit 1; }
}

figures='[.frame.frameWall.median, .frame.frameWall.p99, .frame.ownCpu.median, .frame.ownCpu.p99,
          .frame.processCpu.median, .frame.processCpu.p99, .frame.drawCalls.median, .loadAverage[0]]'
echo "$units fighters, $frames frames per run; ms per frame, median (p99); reports in $out"
printf '%-6s %-10s %18s %16s %18s %7s %6s\n' round build frameWall ownCpu processCpu calls load
ratios="$out/ratios.txt"
: >"$ratios"
for ((r = 1; r <= rounds; ++r)); do
    run "$reference" "$out/reference-$r.json" "${reference_args[@]}"
    run "$current" "$out/current-$r.json" "${current_args[@]}"
    for build in reference current; do
        jq -r --arg r "$r" --arg b "$build" "$figures"' | map(. * 10 | round / 10)
            | "\($r)|\($b)|\(.[0]) (\(.[1]))|\(.[2]) (\(.[3]))|\(.[4]) (\(.[5]))|\(.[6])|\(.[7])"' \
            "$out/$build-$r.json" | awk -F'|' '{ printf "%-6s %-10s %18s %16s %18s %7s %6s\n", $1, $2, $3, $4, $5, $6, $7 }'
    done
    jq -rs '[.[0], .[1]] | map(.frame) |
        [.[1].frameWall.median / .[0].frameWall.median, .[1].frameWall.p99 / .[0].frameWall.p99,
         .[1].ownCpu.median / .[0].ownCpu.median, .[1].processCpu.median / .[0].processCpu.median]
        | map(. * 1000 | round / 1000) | @tsv' "$out/reference-$r.json" "$out/current-$r.json" >>"$ratios"
    printf '%-6s %-10s %18s %16s %18s\n' "$r" ratio $(tail -1 "$ratios" | awk '{ print $1 "/" $2, $3, $4 }')
done
echo
echo "median of the rounds' ratios (this build / reference):"
awk '{ for (i = 1; i <= 4; ++i) v[i, NR] = $i } END {
    split("frameWall median,frameWall p99,ownCpu median,processCpu median", names, ",")
    for (i = 1; i <= 4; ++i) {
        n = 0; for (j = 1; j <= NR; ++j) a[++n] = v[i, j]
        for (x = 1; x <= n; ++x) for (y = x + 1; y <= n; ++y) if (a[y] < a[x]) { t = a[x]; a[x] = a[y]; a[y] = t }
        m = (n % 2) ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
        printf "  %-18s %.3f\n", names[i], m
    } }' "$ratios"
