#!/usr/bin/env bash
# Installs the Debian packages the game, its asset build and its tests need, skipping what is present.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  clang clang-format
  libsdl2-dev libsdl2-mixer-dev libpng-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  librsvg2-bin lame
  openjdk-17-jdk-headless
  xvfb xauth fonts-dejavu-core
  emscripten libstb-dev nodejs chromium
)
# npm fetches the browser tests' driver. Some nodejs builds carry their own
# npm, which Debian's package would clash with.
if ! command -v npm >/dev/null; then
  packages+=(npm)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then
  sudo_cmd=(sudo)
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
