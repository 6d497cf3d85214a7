#!/usr/bin/env bash
# fuzz.sh FUZZER SECONDS SEED...
# Runs a fuzz target for a while from a fresh corpus seeded with the given
# files (a folder stands for the files in it). Whatever it finds is kept in
# the working folder as crash-*, leak-* or timeout-*, and fails the run.
set -euo pipefail
fuzzer="$1" seconds="$2"
shift 2
corpus="$(mktemp -d)"
trap 'rm -rf "$corpus"' EXIT
for seed in "$@"; do
  if [ -d "$seed" ]; then
    find "$seed" -maxdepth 1 -type f -size -64k -exec cp {} "$corpus"/ \;
  elif [ -f "$seed" ]; then
    cp "$seed" "$corpus"/
  fi
done
exec "$fuzzer" -max_total_time="$seconds" -max_len=65536 -timeout=10 -print_final_stats=1 "$corpus"
