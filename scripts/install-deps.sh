#!/usr/bin/env bash
# Installs the Debian packages that are missing, skipping what is present.
#   install-deps.sh play   what building and playing the game needs
#   install-deps.sh web    that, and what the game in the browser needs
#   install-deps.sh test   both, and the tests' tools: GoogleTest, Google Benchmark,
#                          a JDK for the JNI tests, a private X server, the package checks
# Without an argument it installs the test set (CI calls it so).
set -euo pipefail

set_name=${1:-test}
play=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-mixer-dev libpng-dev
  librsvg2-bin lame fonts-dejavu-core fontconfig gettext po4a
)
# The game in the browser: the compiler, the image decoder, and Chromium with
# node for the browser tests.
web=(
  "${play[@]}"
  emscripten libstb-dev nodejs chromium
)
test=(
  "${web[@]}"
  git clang clang-format libfuzzer-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  openjdk-17-jdk-headless
  xvfb xauth x11-utils
  dpkg-dev file desktop-file-utils appstream lintian
)
case "$set_name" in
  play) packages=("${play[@]}") ;;
  web) packages=("${web[@]}") ;;
  test) packages=("${test[@]}") ;;
  *)
    echo "install-deps.sh: unknown set '$set_name' (play, web or test)" >&2
    exit 2
    ;;
esac
# npm fetches the browser tests' driver. Some nodejs builds carry their own
# npm, which Debian's package would clash with.
if [[ $set_name != play ]] && ! command -v npm >/dev/null; then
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
