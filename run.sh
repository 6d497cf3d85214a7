#!/usr/bin/env bash
# Installs missing packages, builds, and starts the game.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
cmake --preset default >/dev/null
cmake --build --preset default -j"${JOBS:-$(nproc)}" --target tercet
exec build/app/tercet
