#!/usr/bin/env bash
# Installs what is missing, builds the optimised game and starts it in a window.
# Arguments go to the game (e.g. --demo-ads, --mute, --fullscreen).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
exec ./build/release/app/brindlewick "$@"
