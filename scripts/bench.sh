#!/usr/bin/env bash
# Builds the release configuration and measures this machine: the headless benchmarks
# (battle-bench, Google Benchmark, 5 repetitions, aggregates only), the windowed battle at
# 200 and 500 fighters (battle-sandbox bench-window, under a virtual X server when there is
# no display) and the headless simulator's peak memory at 500 fighters. Writes one row per
# figure to bench/results/<machine>.csv and prints it; the raw reports stay in the build
# folder (<build>/bench-results/<machine>/).
# Not part of the tests or of CI: it takes several minutes and its figures depend on the
# machine and on what else runs on it (the load average is written with every row).
#
# Environment:
#   BS_BENCH_BUILD    build folder (default build/release, the release preset's)
#   BS_BENCH_MACHINE  the CSV's name (default: the host name)
#   BS_BENCH_FILTER   --benchmark_filter for battle-bench (default: all)
#   BS_BENCH_FRAMES   measured frames per windowed run (default 600)
#   BS_BENCH_UNITS    fighter counts of the windowed runs (default "200 500")
#   BS_BENCH_STAGES   which stages run, of "micro window memory" (default: all three)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
bs_install_deps

build="${BS_BENCH_BUILD:-build/release}"
machine="${BS_BENCH_MACHINE:-$(hostname -s 2>/dev/null || hostname)}"
frames="${BS_BENCH_FRAMES:-600}"
unit_counts="${BS_BENCH_UNITS:-200 500}"
stages=" ${BS_BENCH_STAGES:-micro window memory} "
for s in $stages; do
    case "$s" in
        micro | window | memory) ;;
        *) echo "bench.sh: unknown stage '$s' in BS_BENCH_STAGES (micro, window, memory)" >&2; exit 2 ;;
    esac
done
results="bench/results"
raw="$build/bench-results/$machine"
csv="$results/$machine.csv"
if [ "$build" = build/release ]; then
    cmake --preset release >/dev/null
else
    cmake --preset release -B "$build" >/dev/null
fi
cmake --build "$build" --target battle-sandbox battle-bench
mkdir -p "$raw" "$results"

runner=()
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    runner=(xvfb-run -a -s "-screen 0 1280x1440x24")
fi

nproc_value="$(nproc)"
load_now() { cut -d' ' -f1-3 /proc/loadavg; }
now() { date -u +%Y-%m-%dT%H:%M:%SZ; }

# Rows: name,units,median,p99,unit,reference,ratio,date,nproc,load average
rows="$raw/rows.csv"
: >"$rows"
# Runs a jq filter that turns a JSON report into CSV rows (the last three columns from the
# arguments) and appends them.
rows_from() { # json filter load
    jq -r --arg date "$(now)" --arg nproc "$nproc_value" --arg load "$3" "$2" "$1" >>"$rows"
}

# One row per figure of each battle-bench benchmark's median aggregate: the benchmark's real
# time; a counter pair X_median_ms / X_p99_ms (or X_p50_.., in ms or us) as one row; any other
# counter as a row of its own. A counter naming the naive reference (naive or reference in its
# name, X_median_ms) fills the reference column of the benchmark's other pairs, and one naming
# a ratio the ratio column (X_ratio for the pair X, else the one called ratio). Missing
# counters leave their columns empty.
read -r -d '' micro_rows <<'JQ' || true
def unit_of($n): if ($n | test("_ms$")) then "ms" elif ($n | test("_us$")) then "us"
    elif ($n | test("_mb$")) then "MB" elif ($n | test("(?i)kib$")) then "KiB"
    elif ($n | test("_s_per_wall_s$")) then "game s/wall s" else "count" end;
def fixed: if type == "number" then (. * 1000 | round / 1000 | tostring) else "" end;
def known: ["name","family_index","per_family_instance_index","run_name","run_type","repetitions",
            "repetition_index","threads","aggregate_name","aggregate_unit","iterations","real_time",
            "cpu_time","time_unit","error_occurred","error_message","label","units"];
.benchmarks[] | select(.aggregate_name == "median") | . as $b
| ($b | to_entries | map(select((.key as $k | known | index($k) | not) and (.value | type) == "number"))
      | from_entries) as $c
| ($c | keys | map(capture("^(?<p>.+)_(median|p50)_(?<u>ms|us)$")) ) as $pairs
| ($c | keys | map(select(test("naive|reference"; "i") and test("_(median|p50)_ms$")))) as $refs
| ($c | keys | map(select(test("ratio"; "i")))) as $ratios
| ([$pairs[] | .p + "_" + ("median", "p50", "p99", "min", "max") + "_" + .u]) as $paired
| (($b.units // ($b.run_name | capture("/(units:)?(?<n>[0-9]+)") | .n | tonumber)?) // "") as $units
| ( [ $b.run_name, ($units | tostring), ($b.real_time | fixed), "", $b.time_unit, "", "" ],
    ( $pairs[] as $q
      | ($q.p | test("naive|reference"; "i")) as $isRef
      | [ ($b.run_name + "/" + $q.p), ($units | tostring),
          (($c[$q.p + "_median_" + $q.u] // $c[$q.p + "_p50_" + $q.u]) | fixed),
          ($c[$q.p + "_p99_" + $q.u] | fixed), $q.u,
          (if $isRef or ($refs | length) == 0 then "" else ($c[$refs[0]] | fixed) end),
          (if $isRef or ($ratios | length) == 0 then ""
           else (($c[$q.p + "_ratio"] // $c["ratio"] // $c[$ratios[0]]) | fixed) end) ] ),
    ( $c | to_entries[]
      | select(.key as $k | ($paired | index($k) | not) and ($ratios | index($k) | not))
      | [ ($b.run_name + "/" + .key), ($units | tostring), (.value | fixed), "", unit_of(.key), "", "" ] ) )
| . + [$date, $nproc, $load] | join(",")
JQ

# The windowed run's figures; the whole frame's reference is the 60 fps budget.
read -r -d '' window_rows <<'JQ' || true
def fixed: if type == "number" then (. * 1000 | round / 1000 | tostring) else "" end;
(.units | tostring) as $units
| ( (.frame | to_entries[]
     | [("window/" + .key), $units, (.value.median | fixed), (.value.p99 | fixed), .value.unit,
        (if .key == "frameWall" then "16.667" else "" end),
        (if .key == "frameWall" then (.value.median / 16.667 | fixed) else "" end)]),
    ["startup/toInteractive", $units, (.startup.toInteractiveSeconds | fixed), "", "s", "", ""],
    ["startup/toInteractiveWithoutLogo", $units, (.startup.toInteractiveWithoutLogoSeconds | fixed), "", "s", "", ""],
    ["startup/logo", $units, (.startup.logoSeconds | fixed), "", "s", "", ""],
    ["memory/peakRssWindowed", $units, (.memory.peakRssKiB / 1024 | fixed), "", "MiB", "", ""] )
| . + [$date, $nproc, $load] | join(",")
JQ

if [[ "$stages" == *" micro "* ]]; then
    load="$(load_now)"
    echo "== battle-bench (load $load)"
    # The JSON goes to its own file: a benchmark may print tables of its own on stdout.
    args=(--benchmark_repetitions=5 --benchmark_report_aggregates_only=true --benchmark_format=json
          "--benchmark_out=$raw/battle-bench.json" --benchmark_out_format=json)
    [ -n "${BS_BENCH_FILTER:-}" ] && args+=("--benchmark_filter=$BS_BENCH_FILTER")
    "$build/battle-bench" "${args[@]}" >"$raw/battle-bench.txt"
    rows_from "$raw/battle-bench.json" "$micro_rows" "$load"
fi

if [[ "$stages" == *" window "* ]]; then
    for units in $unit_counts; do
        load="$(load_now)"
        echo "== bench-window --units $units --frames $frames (load $load)"
        json="$raw/window-$units.json"
        "${runner[@]}" "$build/battle-sandbox" bench-window --units "$units" --frames "$frames" --seed 1 --json "$json"
        rows_from "$json" "$window_rows" "$load"
    done
fi

if [[ "$stages" == *" memory "* ]]; then
    load="$(load_now)"
    echo "== sim, 500 fighters headless, peak memory (load $load)"
    /usr/bin/time -v "$build/battle-sandbox" sim --blue melee=125,ranged=125 --red melee=125,ranged=125 \
        --seed 1 --max-seconds 20 >"$raw/sim-500.txt" 2>"$raw/sim-500.time"
    kib="$(sed -n 's/^[[:space:]]*Maximum resident set size (kbytes): //p' "$raw/sim-500.time")"
    mib="$(awk -v k="$kib" 'BEGIN { printf "%.3f", k / 1024 }')"
    echo "memory/peakRssHeadless,500,$mib,,MiB,,,$(now),$nproc_value,$load" >>"$rows"
fi

{
    echo "name,units,median,p99,unit,reference,ratio,date,nproc,load average"
    cat "$rows"
} >"$csv"
rm -f "$rows"
echo
echo "== $csv"
column -s, -t <"$csv"
