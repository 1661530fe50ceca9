#!/usr/bin/env bash
# The built menu entry, metainfo and man pages, translated: each validates,
# and each language of po/LINGUAS is in them.
#   check-translated-files.sh BUILT_PACKAGING_DIR
set -euo pipefail
cd "$(dirname "$0")/../.."
built=${1:?check-translated-files.sh needs the packaging folder of a build tree}
desktop=$built/brindlewick.desktop
metainfo=$built/farm.brindlewick.Brindlewick.metainfo.xml
desktop-file-validate "$desktop"
appstreamcli validate --no-net "$metainfo"
failed=0
elements="name summary developer_name p li"
# Screenshots are listed only where a build names their address.
grep -q '<screenshot' "$metainfo" && elements+=" caption"
while read -r code; do
  [[ -z $code || $code == \#* ]] && continue
  for key in Name GenericName Comment Keywords; do
    if ! grep -q "^$key\[$code\]=." "$desktop"; then
      echo "check-translated-files: the menu entry has no $key[$code]" >&2
      failed=1
    fi
  done
  for element in $elements; do
    if ! grep -q "<$element xml:lang=\"$code\">" "$metainfo"; then
      echo "check-translated-files: the metainfo has no <$element> in $code" >&2
      failed=1
    fi
  done
  page=$built/man/$code/brindlewick.6.gz
  if [[ ! -f $page ]]; then
    echo "check-translated-files: no man page in $code ($page)" >&2
    failed=1
    continue
  fi
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
  if [[ -n $warnings ]]; then
    echo "check-translated-files: the $code man page: $warnings" >&2
    failed=1
  fi
  if zcat "$page" | grep -q '^\.SH DESCRIPTION$' && [[ $code != fr ]]; then
    echo "check-translated-files: the $code man page is still in English" >&2
    failed=1
  fi
done <po/LINGUAS
exit "$failed"
