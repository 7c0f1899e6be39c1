#!/usr/bin/env bash
# A soak of the battle simulation: hundreds of seeded random headless battles through
# `battle-sandbox sim`, in parallel, each checked afterwards. Per battle, drawn from its seed:
# unit types and counts (up to the placement cap), random placements, and sometimes one
# empty side or a restart (three battles one after another in one process, each in a new
# World). A battle passes when the process exits cleanly (no crash; no leak or memory
# error with --asan), no unit's root or ragdoll body ever sank more than half a unit below
# the ground, and it ended with a result, or stayed a stalemate when only one side had units.
#
#   scripts/soak.sh [--battles N] [--jobs J] [--seed S] [--max-units M] [--asan]
#
#   --battles N    battles to run (default 300); seeds S, S+1, ... (default S = 1)
#   --jobs J       battles at once (default: the number of cores)
#   --max-units M  largest total of units in one battle (default 1000, the simulator's cap)
#   --asan         build with AddressSanitizer, UBSan and LeakSanitizer (much slower: use
#                  few, small battles, e.g. --battles 12 --max-units 60)
#
# Builds battle-sandbox with the release (or asan) preset; BS_SOAK_BUILD_DIR overrides the
# build folder. Results go to <build>/soak/: one JSON and one log per seed, and failures.txt
# with a command that replays each failed battle. Exit status 1 when any battle failed.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"

battles=300 jobs="$(nproc)" seed=1 max_units=1000 preset=release
usage="usage: scripts/soak.sh [--battles N] [--jobs J] [--seed S] [--max-units M] [--asan]"
number() { [[ "$2" =~ ^[0-9]+$ ]] || { echo "soak: $1 expects a whole number, got '$2'; $usage" >&2; exit 2; }; }
while [ $# -gt 0 ]; do
    case "$1" in
        --battles) number "$1" "${2:-}"; battles="$2"; shift 2 ;;
        --jobs) number "$1" "${2:-}"; jobs="$2"; shift 2 ;;
        --seed) number "$1" "${2:-}"; seed="$2"; shift 2 ;;
        --max-units) number "$1" "${2:-}"; max_units="$2"; shift 2 ;;
        --asan) preset=asan; shift ;;
        -h|--help) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
        *) echo "soak: unknown option '$1'; $usage" >&2; exit 2 ;;
    esac
done
[ "$max_units" -ge 2 ] && [ "$max_units" -le 1000 ] || { echo "soak: --max-units must be 2..1000" >&2; exit 2; }
[ "$jobs" -ge 1 ] || jobs=1

source scripts/deps.sh
bs_install_deps

build="${BS_SOAK_BUILD_DIR:-$root/build/$preset}"
cmake --preset "$preset" -B "$build" >/dev/null
cmake --build "$build" --target battle-sandbox -j "$(nproc)"
sim="$build/battle-sandbox"
out="$build/soak"
rm -rf "$out"
mkdir -p "$out"

mapfile -t types < <(jq -r '.unitConfigs[].id' assets/config/units.json)
[ ${#types[@]} -gt 0 ] || { echo "soak: no unit types in assets/config/units.json" >&2; exit 1; }

# A random team of $1 units spread over the unit types, as "type=n,type=n", into $team.
# (No subshell: it would draw from a reseeded $RANDOM.)
team() {
    local i n left=$1
    team=""
    for ((i = 0; i < ${#types[@]}; i++)); do
        if ((i == ${#types[@]} - 1)); then n=$left; else n=$((left > 0 ? RANDOM % (left + 1) : 0)); fi
        left=$((left - n))
        team+="${team:+,}${types[$i]}=$n"
    done
}

# The plan: one line per seed, "seed kind runs max_seconds blue red". Most battles are
# small, some medium, a few near the cap; about one in ten is one-sided, one in eight a
# restart.
for ((k = 0; k < battles; k++)); do
    s=$((seed + k))
    RANDOM=$s
    roll=$((RANDOM % 100))
    if ((roll < 70)); then most=30; elif ((roll < 92)); then most=150; else most=500; fi
    most=$((most * 2 > max_units ? max_units / 2 : most))
    blue=$((1 + RANDOM % most)) red=$((1 + RANDOM % most))
    kind=fight runs=1 seconds=300
    if ((RANDOM % 10 == 0)); then
        kind=one-sided seconds=20
        if ((RANDOM % 2)); then blue=0; else red=0; fi
    fi
    ((RANDOM % 8 == 0)) && runs=3
    team "$blue"
    blue_team=$team
    team "$red"
    echo "$s $kind $runs $seconds $blue_team $team"
done >"$out/plan.txt"

run_battle() {
    local s=$1 kind=$2 runs=$3 seconds=$4 blue=$5 red=$6 status=0
    local args=(sim --blue "$blue" --red "$red" --seed "$s" --random-layout --json --max-seconds "$seconds")
    ((runs > 1)) && args+=(--runs "$runs" --jobs 1)
    "$SOAK_SIM" "${args[@]}" >"$SOAK_OUT/$s.json" 2>"$SOAK_OUT/$s.log" || status=$?
    echo "$status" >"$SOAK_OUT/$s.status"
    printf '.' >&2
}
export -f run_battle
export SOAK_SIM="$sim" SOAK_OUT="$out"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:detect_stack_use_after_return=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/scripts/lsan.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

echo "soak: $battles battles with seeds $seed..$((seed + battles - 1)), $jobs at a time ($preset build)"
start=$SECONDS
xargs -P "$jobs" -L 1 bash -c 'run_battle "$@"' _ <"$out/plan.txt"
echo >&2

# Checks one battle; prints nothing when it passed, else why not.
check() {
    local s=$1 kind=$2 runs=$3 json="$out/$1.json" status
    status="$(cat "$out/$s.status")"
    [ "$status" = 0 ] || { echo "exit status $status: $(grep -v '^\[info\]' "$out/$s.log" | head -3 | tr '\n' ' ')"; return; }
    if ((runs > 1)); then
        jq -e --arg kind "$kind" --argjson runs "$runs" '
            .runs == $runs and .fellThrough == 0 and
            (if $kind == "one-sided" then .rates.Timeout.count == $runs else .rates.Timeout.count == 0 end)
        ' "$json" >/dev/null || echo "restarts: $(cat "$json")"
        return
    fi
    jq -e --arg kind "$kind" '
        .fellThrough == 0 and
        (if $kind == "one-sided" then .result == "Timeout" else (.result | IN("BlueWin", "RedWin", "Draw")) end)
    ' "$json" >/dev/null || echo "$(jq -c '{result, fellThrough, lowestClearance, gameSeconds}' "$json" 2>/dev/null || cat "$json")"
}

# Units requested by a team argument ("melee=3,ranged=4" -> 7).
total_of() { local sum=0 part; for part in ${1//,/ }; do sum=$((sum + ${part#*=})); done; echo "$sum"; }

failed=0 short=0 singles=()
: >"$out/failures.txt"
while read -r s kind runs seconds blue red; do
    problem="$(check "$s" "$kind" "$runs")"
    if [ -z "$problem" ]; then
        ((runs > 1)) && continue
        singles+=("$out/$s.json")
        placed="$(jq '.blue.placed + .red.placed' "$out/$s.json")"
        ((placed < $(total_of "$blue") + $(total_of "$red"))) && short=$((short + 1))
        continue
    fi
    failed=$((failed + 1))
    replay="$sim sim --blue $blue --red $red --seed $s --random-layout --json --max-seconds $seconds"
    ((runs > 1)) && replay+=" --runs $runs --jobs 1"
    printf '%s %s: %s\n    replay: %s\n' "$s" "$kind" "$problem" "$replay" >>"$out/failures.txt"
done <"$out/plan.txt"

echo "soak: finished in $((SECONDS - start)) s; results in $out"
if [ ${#singles[@]} -gt 0 ]; then
    jq -rs '
        "  passed single battles: \(length) (" +
        (group_by(.result) | map("\(.[0].result) \(length)") | join(", ")) + ")" +
        "\n  lowest ground clearance seen: \(map(.lowestClearance) | min)" +
        "\n  slowest: \(max_by(.wallSeconds) | "\(.wallSeconds | floor) s wall for \(.blue.placed + .red.placed) units")"
    ' "${singles[@]}"
    echo "  battles where random placement found room for fewer units than asked: $short"
fi
echo "  restart runs (3 battles in one process): $(awk '$3 > 1' "$out/plan.txt" | wc -l)"
if [ "$failed" -gt 0 ]; then
    echo "soak: $failed of $battles battles FAILED:"
    cat "$out/failures.txt"
    exit 1
fi
echo "soak: all $battles battles passed"
