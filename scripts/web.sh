#!/usr/bin/env bash
# Installs what is missing, builds the game for the browser (WebAssembly) and
# serves it at http://127.0.0.1:8000/ (PORT=8080 ./scripts/web.sh for another
# port). Only this machine can reach it. Ctrl+C stops it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh web
# Debian's emscripten finds its node-acorn only through NODE_PATH when the
# node on the PATH is not Debian's.
export NODE_PATH=/usr/share/nodejs
# The pictures and sounds are made by the desktop tools, once.
cmake --preset release >/dev/null
cmake --build --preset release --target assets
cmake --preset web -DBW_WEB_ASSETS="$PWD/build/release/assets" >/dev/null
cmake --build --preset web
exec node tests/web/serve.mjs build/web/web tests/replays "${PORT:-8000}"
