#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds the sanitizer build
# (warnings are errors) and runs every test: the engine, bridge (against a
# real JVM), platform, scene suites, the layering check and the headless replays.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/check-format.sh
cmake --preset dev >/dev/null
cmake --build --preset dev
ctest --preset dev -j "$(nproc)" "$@"
