#!/usr/bin/env bash
# Checks that every C++ file of the repository (the tracked *.cpp and *.h, or every one under
# src/, tests/, bench/ and fuzz/ outside a git checkout) is laid out as .clang-format says.
# Fails with the list of files that are not and the command that fixes them.
#
#   scripts/format.sh          check (what the test command runs)
#   scripts/format.sh --fix    rewrite the files that are not laid out
set -euo pipefail
cd "$(dirname "$0")/.."

fix=0
case "${1:-}" in
    "") ;;
    --fix) fix=1 ;;
    *) echo "usage: scripts/format.sh [--fix]" >&2; exit 2 ;;
esac
formatter="${BS_CLANG_FORMAT:-clang-format}"
if ! command -v "$formatter" >/dev/null 2>&1; then
    echo "format: $formatter is not installed (Debian package clang-format; scripts/deps.sh installs it)" >&2
    exit 1
fi

files=()
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    # Tracked files still present (one deleted but not yet committed is left out).
    mapfile -t files < <(git ls-files -- '*.cpp' '*.h' | while read -r f; do [ -f "$f" ] && echo "$f"; done)
else
    mapfile -t files < <(find src tests bench fuzz -name '*.cpp' -o -name '*.h' | sort)
fi
[ ${#files[@]} -gt 0 ] || { echo "format: no C++ files found" >&2; exit 1; }

# Dry runs over batches of files, in parallel; a file that would change is named in
# "FILE:LINE:COL: error: code should be clang-formatted" lines.
report="$(mktemp)"
trap 'rm -f "$report"' EXIT
status=0
printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 50 "$formatter" --dry-run --Werror >"$report" 2>&1 ||
    status=$?
mapfile -t unformatted < <(sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' "$report" |
    sort -u)
if [ "$status" -ne 0 ] && [ ${#unformatted[@]} -eq 0 ]; then
    echo "format: $formatter failed:" >&2
    head -20 "$report" >&2
    exit 1
fi

if [ ${#unformatted[@]} -eq 0 ]; then
    echo "format: all ${#files[@]} C++ files are laid out as .clang-format says"
    exit 0
fi
if [ "$fix" = 1 ]; then
    "$formatter" -i "${unformatted[@]}"
    printf 'format: rewrote %s\n' "${unformatted[@]}"
    exit 0
fi
echo "format: ${#unformatted[@]} of ${#files[@]} C++ files are not laid out as .clang-format says:"
printf '    %s\n' "${unformatted[@]}"
echo "fix them with:  clang-format -i ${unformatted[*]}"
echo "           or:  scripts/format.sh --fix"
exit 1
