#!/usr/bin/env bash
# Formats every C++ file of the project with the checked-in .clang-format, or with --check
# lists the files that differ from it and fails.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = --check ]; then
    bad=()
    for f in "${files[@]}"; do
        clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || bad+=("$f")
    done
    if [ ${#bad[@]} -gt 0 ]; then
        echo "not formatted (run scripts/format.sh): ${bad[*]}" >&2
        exit 1
    fi
    echo "all ${#files[@]} C++ files formatted"
else
    clang-format -i "${files[@]}"
fi
