#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds the sanitizer build
# (warnings are errors) and runs every test: the engine, bridge (against a
# real JVM), platform, scene suites, the layering check and the headless
# replays; then the game in a real browser (the web build, and headless
# Chromium playing the circuit, touched and dragged, hidden and shown) and the
# Clang build with every fuzz target run for 60 s (scripts/fuzz.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/check-format.sh
cmake --preset dev >/dev/null
cmake --build --preset dev
ctest --preset dev -j "$(nproc)" "$@"
# A run narrowed to some tests (arguments for ctest) leaves the browser and
# the fuzzing out.
if (($# == 0)); then
  export NODE_PATH=/usr/share/nodejs  # Debian's emscripten needs it when node is not Debian's
  cmake --preset web -DBW_WEB_ASSETS="$PWD/build/dev/assets" >/dev/null
  cmake --build --preset web
  if [[ ! -d tests/web/node_modules/puppeteer-core ]]; then
    (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
  fi
  node tests/web/run.mjs --web build/web/web --desktop build/dev/app/brindlewick
  bash scripts/fuzz.sh 60
fi
