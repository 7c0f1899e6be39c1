#!/usr/bin/env bash
# Prints how the folders of src/ include each other and fails when an include points up the
# layers, when folders of one layer include each other both ways, or when a platform
# library's header is included outside src/engine/.
#
#   scripts/layers.sh [SOURCE_ROOT]     (default: the repository this script lives in)
#
# The layers, lowest first; a folder may include its own layer's folders and any below.
# A folder of src/ that is not listed here fails the check until it is given a layer.
set -euo pipefail

root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root/src"

layers=(
    "engine"
    "foundation"
    "game"
    "ui"
    "camera"
    "battle"
    "screens rewards popups" # popups/: the popups, beside the screens
    "content"
    "app"
)

declare -A rank
for i in "${!layers[@]}"; do
    for folder in ${layers[$i]}; do rank[$folder]=$i; done
done

status=0
for dir in */; do
    dir="${dir%/}"
    if [[ -z "${rank[$dir]+set}" ]]; then
        echo "layers: src/$dir/ has no layer; add it to scripts/layers.sh" >&2
        status=1
    fi
done

# One line per include between two folders: "from to file:line".
edges="$(grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z_]+/' . |
    sed -E 's|^\./([a-z_]+)/([^:]*):([0-9]+):.*#[[:space:]]*include[[:space:]]*"([a-z_]+)/.*|\1 \4 \1/\2:\3|' |
    awk '$1 != $2')"

echo "Folder includes (from -> to: include lines):"
if [[ -n "$edges" ]]; then
    awk '{ n[$1 " -> " $2]++ } END { for (k in n) printf "  %-24s %d\n", k ":", n[k] }' <<<"$edges" | sort
fi

while read -r from to where; do
    [[ -z "$from" ]] && continue
    [[ -z "${rank[$from]+set}" || -z "${rank[$to]+set}" ]] && continue
    if ((rank[$to] > rank[$from])); then
        echo "layers: $where: $from/ includes $to/, a higher layer" >&2
        status=1
    fi
done <<<"$edges"

# Folders of one layer may include each other in one direction only: no loop at all.
if ! loops="$(awk '{ print $1, $2 }' <<<"$edges" | sort -u | tsort 2>&1 >/dev/null)"; then
    echo "layers: the folders include each other in a loop:" >&2
    sed -n 's/^tsort: /  /p' <<<"$loops" | grep -v 'input contains a loop' >&2
    status=1
fi

# Platform libraries belong to the engine alone.
platform='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](SDL|GL/|GLES|epoxy/|EGL/|btBullet|Bullet|BulletCollision/|BulletDynamics/|LinearMath/|Detour|Recast|DetourCrowd|AL/|imgui)'
if leaks="$(grep -rnE --include='*.h' --include='*.cpp' "$platform" . | grep -v '^\./engine/')"; then
    echo "$leaks" | sed -E 's|^\./([^:]*:[0-9]+):.*|layers: \1: a platform library outside src/engine/|' >&2
    status=1
fi

if ((status == 0)); then
    order=""
    for layer in "${layers[@]}"; do
        present=""
        for folder in $layer; do [[ -d "$folder" ]] && present+="${present:+, }$folder"; done
        [[ -n "$present" ]] && order+="${order:+ <- }$present"
    done
    echo "Layers hold: $order"
fi
exit $status
