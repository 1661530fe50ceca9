#!/usr/bin/env bash
# Installs what playing needs, builds the optimised game when something changed
# and starts it in a window. Arguments go to the game (e.g. --mute, --fullscreen).
# Once built it says nothing: the build speaks only when it has work or fails.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh play
log=build/release-build.log
mkdir -p build
if [[ ! -f build/release/build.ninja ]]; then
  if ! cmake --preset release >"$log" 2>&1; then
    cat "$log" >&2
    exit 1
  fi
fi
# A build with nothing to do takes a blink; only a real one is announced.
cmake --build --preset release >"$log" 2>&1 &
build=$!
for _ in 1 2 3 4; do
  kill -0 "$build" 2>/dev/null || break
  sleep 0.5
done
if kill -0 "$build" 2>/dev/null; then
  echo "Building Brindlewick Farm (the first time takes a few minutes)..."
fi
if ! wait "$build"; then
  cat "$log" >&2
  exit 1
fi
exec ./build/release/app/brindlewick "$@"
