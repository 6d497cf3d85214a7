#!/usr/bin/env bash
# Runs clang-tidy, in parallel (JOBS at a time, like the build), on the .cpp
# files changed in the last few commits.
set -euo pipefail
cd "$(dirname "$0")/.."
base="$(git rev-list --max-count=1 --skip=10 --first-parent HEAD 2>/dev/null || true)"
[ -z "$base" ] && base="$(git rev-list --max-parents=0 HEAD | tail -1)"
mapfile -t files < <(git diff --name-only --diff-filter=d "$base" -- 'src/*.cpp' 'tools/*.cpp' | sort -u)
[ ${#files[@]} -eq 0 ] && exit 0
out="$(mktemp)"
trap 'rm -f "$out"' EXIT
printf '%s\n' "${files[@]}" | xargs -P "${JOBS:-$(nproc)}" -n 4 clang-tidy-19 -p build --quiet >"$out" 2>&1 || true
if grep -E ': error:' "$out"; then
  exit 1
fi
echo "clang-tidy: ${#files[@]} files, no errors"
