#!/usr/bin/env bash
# Runs clang-tidy on the .cpp files changed in the last few commits.
set -euo pipefail
cd "$(dirname "$0")/.."
base="$(git rev-list --max-count=1 --skip=10 HEAD 2>/dev/null || git rev-list --max-parents=0 HEAD)"
mapfile -t files < <(git diff --name-only --diff-filter=d "$base" -- 'src/*.cpp' 'tools/*.cpp' | sort -u)
[ ${#files[@]} -eq 0 ] && exit 0
clang-tidy-19 -p build --quiet "${files[@]}"
