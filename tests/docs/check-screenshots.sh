#!/usr/bin/env bash
# The pictures the README and the software centre show are what the build
# draws now, and the metainfo lists only pictures that exist.
#   check-screenshots.sh GAME OVERLAY_TESTS OVERLAY_SHOTS METAINFO_TEMPLATE SCRATCH
set -euo pipefail
game=$1 overlay_tests=$2 overlay_shots=$3 template=$4 scratch=$5
here=$(cd "$(dirname "$0")/../.." && pwd)
shots="$here/docs/screenshots"
rm -rf "$scratch" && mkdir -p "$scratch/circuit"

"$game" --headless --replay "$here/tests/replays/circuit.replay" --seed 7 --shots "$scratch/circuit" \
  >/dev/null
"$overlay_tests" --gtest_filter='OverlayShots.EveryStateLooksAsItShould' >/dev/null
cp "$overlay_shots/7-corner-opened.png" "$scratch/circuit/13-grown-ups-corner.png"

stale=0
for picture in "$shots"/*.png; do
  name=$(basename "$picture")
  made="$scratch/circuit/$name"
  if [[ ! -e "$made" ]]; then
    echo "docs/screenshots/$name: the build no longer draws it (no shot of that name)" >&2
    stale=1
  elif ! cmp -s "$picture" "$made"; then
    echo "docs/screenshots/$name is not what the build draws now: copy $made over it" >&2
    stale=1
  fi
done

# With an address, every screenshot the metainfo lists is one of those pictures.
# (msgfmt finds its rules by the file's name, so the English one keeps it.)
mkdir -p "$scratch/english"
english="$scratch/english/$(basename "$template")"
cmake -DMETAINFO_IN="$template" -DMETAINFO_OUT="$english" -DVERSION=1.0 \
  -DSCREENSHOT_URL=https://example.org/farm/docs/screenshots -P "$here/packaging/Metainfo.cmake"
msgfmt --xml -d "$here/po" --template="$english" -o "$scratch/metainfo.xml"
appstreamcli validate --no-net "$scratch/metainfo.xml" >/dev/null
listed=$(grep -o 'docs/screenshots/[^<]*' "$scratch/metainfo.xml" | sed 's#docs/screenshots/##')
[[ -n "$listed" ]] || { echo "the metainfo lists no screenshots" >&2; exit 1; }
for name in $listed; do
  [[ -e "$shots/$name" ]] || { echo "the metainfo lists $name, not in docs/screenshots" >&2; stale=1; }
done
grep -q 13-grown-ups-corner.png <<<"$listed" || { echo "no picture of the corner listed" >&2; stale=1; }
# Without one, none: a software centre is shown no picture it cannot fetch.
cmake -DMETAINFO_IN="$template" -DMETAINFO_OUT="$scratch/plain.xml" -DVERSION=1.0 \
  -P "$here/packaging/Metainfo.cmake"
appstreamcli validate --no-net "$scratch/plain.xml" >/dev/null
if grep -q '<screenshot' "$scratch/plain.xml"; then
  echo "without an address the metainfo still lists screenshots" >&2
  stale=1
fi
exit $stale
