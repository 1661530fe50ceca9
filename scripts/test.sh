#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds the sanitizer build
# (warnings are errors) and runs every test: the engine, bridge (against a
# real JVM), platform, scene suites, the layering check and the headless
# replays; then the Clang build with every fuzz target run for 60 s
# (scripts/fuzz.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/check-format.sh
cmake --preset dev >/dev/null
cmake --build --preset dev
ctest --preset dev -j "$(nproc)" "$@"
# A run narrowed to some tests (arguments for ctest) leaves the fuzzing out.
if (($# == 0)); then
  bash scripts/fuzz.sh 60
fi
