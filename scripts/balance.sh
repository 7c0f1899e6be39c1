#!/usr/bin/env bash
# The balance table of the unit types: for every pair of types of assets/config/units.json,
# seeded headless battles through `battle-sandbox sim` between two armies of equal total
# price, each type on each side for half of the battles, and the first type's win rate with
# its 95% interval (Wilson). Writes BALANCE.md: the armies, the table, and the notes kept
# from the previous BALANCE.md (everything after the line "## Notes").
#
#   scripts/balance.sh [--battles N] [--jobs J] [--budget C] [--seed S] [--out FILE]
#
#   --battles N  battles per pair (default 200; even: half with each type blue)
#   --jobs J     battles at once (default 6)
#   --budget C   coins each army is worth (default 2400); a type's count is
#                round(C / cost), where cost is its price, or --free-cost for a free type
#   --free-cost  what a free type counts as (default 100)
#   --seed S     first seed (default 1); every pair uses the same seeds
#   --out FILE   where to write (default BALANCE.md)
#
# Builds battle-sandbox with the release preset (BS_BALANCE_BUILD_DIR overrides the build
# folder); BS_ASSETS_DIR, as for the game, points it at another assets folder. Run it pinned
# on a shared machine: taskset -c 2-14 scripts/balance.sh --jobs 6
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"

battles=200 jobs=6 budget=2400 free_cost=100 seed=1 out=BALANCE.md
usage="usage: scripts/balance.sh [--battles N] [--jobs J] [--budget C] [--free-cost C] [--seed S] [--out FILE]"
number() { [[ "$2" =~ ^[0-9]+$ ]] && [ "$2" -ge 1 ] || { echo "balance: $1 expects a whole number of at least 1, got '$2'; $usage" >&2; exit 2; }; }
while [ $# -gt 0 ]; do
    case "$1" in
        --battles) number "$1" "${2:-}"; battles="$2"; shift 2 ;;
        --jobs) number "$1" "${2:-}"; jobs="$2"; shift 2 ;;
        --budget) number "$1" "${2:-}"; budget="$2"; shift 2 ;;
        --free-cost) number "$1" "${2:-}"; free_cost="$2"; shift 2 ;;
        --seed) number "$1" "${2:-}"; seed="$2"; shift 2 ;;
        --out) out="${2:?--out needs a file}"; shift 2 ;;
        -h|--help) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
        *) echo "balance: unknown option '$1'; $usage" >&2; exit 2 ;;
    esac
done
[ $((battles % 2)) -eq 0 ] || { echo "balance: --battles must be even (half on each side)" >&2; exit 2; }

build="${BS_BALANCE_BUILD_DIR:-$root/build/release}"
if [ -z "${BS_BALANCE_BUILD_DIR:-}" ]; then
    cmake --preset release >/dev/null
    cmake --build --preset release --target battle-sandbox -j "$jobs" >/dev/null
fi
sim="$build/battle-sandbox"
[ -x "$sim" ] || { echo "balance: no $sim" >&2; exit 1; }
units="${BS_ASSETS_DIR:-$root/assets}/config/units.json"

mapfile -t types < <(jq -r '.unitConfigs[].id' "$units")
declare -A count name cost
for t in "${types[@]}"; do
    price=$(jq -r --arg t "$t" '.unitConfigs[] | select(.id == $t) | (.price // 0)' "$units")
    c=$((price > 0 ? price : free_cost))
    cost[$t]=$c
    count[$t]=$(((budget + c / 2) / c))
    [ "${count[$t]}" -ge 1 ] || count[$t]=1
    name[$t]=$(jq -r --arg t "$t" '.unitConfigs[] | select(.id == $t) | .unitName' "$units")
done

# Every pair fights on both sides; each side's battles are cut into chunks of a few seeds,
# and all chunks of all pairs share one pool of $jobs processes, so no core waits for the
# slowest pair. One file per chunk: "blue red first-seed runs" -> the sim's JSON summary.
half=$((battles / 2)) chunk=5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tasks=()
for ((i = 0; i < ${#types[@]}; i++)); do
    for ((j = i + 1; j < ${#types[@]}; j++)); do
        a=${types[$i]} b=${types[$j]}
        for ((c = 0; c < half; c += chunk)); do
            n=$((half - c < chunk ? half - c : chunk))
            tasks+=("$a=${count[$a]} $b=${count[$b]} $((seed + c)) $n" "$b=${count[$b]} $a=${count[$a]} $((seed + c)) $n")
        done
    done
done
export sim work
started=$(date +%s)
printf '%s\n' "${tasks[@]}" | xargs -P "$jobs" -L 1 bash -c '
    out="$work/${1%%=*}.${2%%=*}.$3"
    "$sim" sim --blue "$1" --red "$2" --seed "$3" --runs "$4" --jobs 1 --random-layout --json >"$out.tmp" 2>/dev/null &&
        mv "$out.tmp" "$out" || { echo "balance: sim --blue $1 --red $2 --seed $3 --runs $4 failed" >&2; exit 255; }' _

# Wins of `a` against `b` over both side assignments: "wins losses draws timeouts". A chunk
# of one battle is reported as that battle (its result), a longer one by its counts.
fight() {
    local a=$1 b=$2
    jq -rn --slurpfile one <(cat "$work/$a.$b".*) --slurpfile two <(cat "$work/$b.$a".*) \
        'def n(r): map(.rates[r].count // (if .result == r then 1 else 0 end)) | add;
         [($one | n("BlueWin")) + ($two | n("RedWin")), ($one | n("RedWin")) + ($two | n("BlueWin")),
          ($one | n("Draw")) + ($two | n("Draw")), ($one | n("Timeout")) + ($two | n("Timeout"))] | @tsv'
}

# "rate% (lo–hi)" for k of n, Wilson's 95% interval.
wilson() {
    awk -v k="$1" -v n="$2" 'BEGIN { z = 1.959964; p = k / n; d = 1 + z * z / n;
        c = (p + z * z / (2 * n)) / d; h = z * sqrt(p * (1 - p) / n + z * z / (4 * n * n)) / d;
        lo = c - h < 0 ? 0 : c - h; hi = c + h > 1 ? 1 : c + h;
        printf "%d%% (%d–%d)", 100 * p + 0.5, 100 * lo + 0.5, 100 * hi + 0.5 }'
}

declare -A cell
pairs=$((${#types[@]} * (${#types[@]} - 1) / 2)) done_pairs=0
for ((i = 0; i < ${#types[@]}; i++)); do
    for ((j = i + 1; j < ${#types[@]}; j++)); do
        a=${types[$i]} b=${types[$j]}
        read -r w l d to < <(fight "$a" "$b")
        cell[$a,$b]="$w $l $d $to"
        cell[$b,$a]="$l $w $d $to"
        done_pairs=$((done_pairs + 1))
        echo "balance: $done_pairs/$pairs $a vs $b: $w wins, $l losses, $d draws, $to timeouts" >&2
    done
done

notes=""
if [ -f "$out" ]; then notes=$(sed -n '/^## Notes/,$p' "$out"); fi
{
    echo "# Balance of the unit types"
    echo
    echo "Generated by \`scripts/balance.sh --battles $battles --budget $budget --free-cost $free_cost --seed $seed\`"
    echo "on $(date -u +%Y-%m-%d) in $(($(date +%s) - started)) s. Every pair of types fights $battles seeded headless"
    echo "battles (\`battle-sandbox sim\`, random places in the zones, seeds $seed..$((seed + half - 1)), each type blue in half of them)"
    echo "between two armies worth $budget coins each; a free type counts as $free_cost coins."
    echo
    echo "| type | price | army |"
    echo "|---|---:|---:|"
    for t in "${types[@]}"; do echo "| ${name[$t]} (\`$t\`) | ${cost[$t]} | ${count[$t]} |"; done
    echo
    echo "Win rate of the row's army against the column's, with its 95% interval; draws and"
    echo "time-outs count as neither (they are listed below the table when there were any)."
    echo
    printf "| vs |"
    for t in "${types[@]}"; do printf " %s |" "${name[$t]}"; done
    printf " wins overall |\n|---|"
    for t in "${types[@]}"; do printf -- "---|"; done
    printf -- "---|\n"
    others=""
    for a in "${types[@]}"; do
        printf "| **%s** |" "${name[$a]}"
        total=0 games=0
        for b in "${types[@]}"; do
            if [ "$a" = "$b" ]; then printf " — |"; continue; fi
            read -r w l d to <<<"${cell[$a,$b]}"
            printf " %s |" "$(wilson "$w" "$battles")"
            total=$((total + w)) games=$((games + battles))
            if [ "$a" \< "$b" ] && [ $((d + to)) -gt 0 ]; then others+="- ${name[$a]} vs ${name[$b]}: $d draws, $to time-outs"$'\n'; fi
        done
        printf " %s |\n" "$(wilson "$total" "$games")"
    done
    if [ -n "$others" ]; then
        echo
        printf "%s" "$others"
    fi
    echo
    if [ -n "$notes" ]; then echo "$notes"; else echo "## Notes"; fi
} >"$out.tmp"
mv "$out.tmp" "$out"
echo "balance: wrote $out" >&2
