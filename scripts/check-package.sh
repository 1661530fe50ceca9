#!/usr/bin/env bash
# Builds the .deb the way a packager would and checks it as a parent's machine
# would meet it: the menu entry and the metainfo validate, the package unpacks
# into a clean folder, the unpacked game plays the whole circuit headless from
# its own asset folder, and lintian reports nothing beyond the tags listed in
# packaging/lintian-expected.txt (each with the reason it stays).
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/package
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBW_TESTS=OFF -DBW_SANITIZE=OFF \
  >/dev/null
cmake --build "$build"

# The menu entry, the metainfo and the man pages as installed: in every language.
bash tests/lang/check-translated-files.sh "$build/packaging"

rm -f "$build"/brindlewick_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/brindlewick_*.deb)
echo "package: $deb"
dpkg-deb --field "$deb" Depends
dpkg -x "$deb" "$root"

game="$root/usr/bin/brindlewick"
for f in usr/share/applications/brindlewick.desktop \
  usr/share/metainfo/farm.brindlewick.Brindlewick.metainfo.xml \
  usr/share/icons/hicolor/scalable/apps/brindlewick.svg \
  usr/share/icons/hicolor/16x16/apps/brindlewick.png \
  usr/share/icons/hicolor/512x512/apps/brindlewick.png \
  usr/share/man/man6/brindlewick.6.gz \
  usr/share/man/de/man6/brindlewick.6.gz \
  usr/share/man/pt_BR/man6/brindlewick.6.gz \
  usr/share/brindlewick/lang/de/brindlewick.mo \
  usr/share/brindlewick/lang/pl/host/corner/about_card.png \
  usr/share/doc/brindlewick/copyright \
  usr/share/doc/brindlewick/LICENSE-ART \
  usr/share/brindlewick/main\ page/bg.png; do
  [[ -e "$root/$f" ]] || { echo "check-package: the package lacks $f" >&2; exit 1; }
done
"$game" --version
# The build tree is out of reach: the game must find its assets beside itself.
mv "$build/assets" "$build/assets.away"
trap 'mv "$build/assets.away" "$build/assets" 2>/dev/null; rm -rf "$root"' EXIT
mkdir -p "$root/shots"
args=$(head -1 tests/replays/circuit.replay | sed -n 's/^# args: //p')
# shellcheck disable=SC2086
"$game" --headless --replay tests/replays/circuit.replay $args --trace "$root/circuit.jsonl" \
  --shots "$root/shots"
echo "the installed game played the circuit"
mv "$build/assets.away" "$build/assets"
trap 'rm -rf "$root"' EXIT

report=$(lintian --tag-display-limit 0 "$deb" 2>/dev/null || true)
unexpected=$(grep -E '^[EW]: ' <<<"$report" | awk '{print $3}' | sort -u |
  grep -vxF -f <(grep -v '^#' packaging/lintian-expected.txt | awk 'NF {print $1}') || true)
if [[ -n "$unexpected" ]]; then
  echo "$report" >&2
  echo "check-package: lintian tags not in packaging/lintian-expected.txt: $unexpected" >&2
  exit 1
fi
echo "lintian: ${report:-clean}"
