#!/usr/bin/env bash
# The pictures with words are drawn at build time in DejaVu Sans, plain and
# bold: each letter every catalogue uses must be in both, or the picture shows
# a box or another font's letter where a parent reads a word.
#   check-fonts.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
failed=0
while read -r code; do
  [[ -z $code || $code == \#* ]] && continue
  # Every translation's letters, once each, as hex code points.
  points=$(msgexec -i "po/$code.po" cat | python3 -c '
import sys
text = sys.stdin.read()
print(" ".join(sorted({format(ord(c), "x") for c in text if ord(c) > 0x20 and c != "\x7f"})))')
  for style in Book Bold; do
    if [[ -n $(fc-list "DejaVu Sans:style=$style:charset=$points" family) ]]; then continue; fi
    missing=""
    for p in $points; do
      [[ -n $(fc-list "DejaVu Sans:style=$style:charset=$p" family) ]] ||
        missing+=" $(printf "\\u$p") (U+$p)"
    done
    echo "check-fonts: po/$code.po uses letters DejaVu Sans $style lacks:${missing:- (none found one by one)}" >&2
    failed=1
  done
done <po/LINGUAS
((failed == 0)) && echo "check-fonts: every letter of every catalogue is in DejaVu Sans, plain and bold"
exit "$failed"
