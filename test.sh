#!/usr/bin/env bash
# Installs missing packages, builds, and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
# No display or sound card is needed.
export SDL_AUDIODRIVER=dummy
preset="${PRESET:-default}"
if [ "$preset" = asan ]; then
  export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
fi
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j"${JOBS:-$(nproc)}"
ctest --preset "$preset" -j"${JOBS:-$(nproc)}" "$@"
