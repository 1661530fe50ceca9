#!/usr/bin/env bash
# Every word the sources show has a translation, not fuzzy, in each language
# of po/LINGUAS. The words are gathered afresh (scripts/update-po.sh --pot),
# so a word added to the about card, the menu entry, the metainfo, the page
# or the man page and not yet translated fails here, by name.
#   check-catalogues.sh SCRATCH_DIR
set -euo pipefail
cd "$(dirname "$0")/../.."
scratch=${1:?check-catalogues.sh needs a scratch folder}
rm -rf "$scratch"
mkdir -p "$scratch"
bash scripts/update-po.sh --pot "$scratch/fresh.pot"
words=$(grep -c '^msgid ' "$scratch/fresh.pot")
if ((words < 50)); then
  echo "check-catalogues: only $words words gathered; the template lost its sources" >&2
  exit 1
fi
failed=0
languages=0
while read -r code; do
  [[ -z $code || $code == \#* ]] && continue
  languages=$((languages + 1))
  po=po/$code.po
  if [[ ! -f $po ]]; then
    echo "check-catalogues: po/LINGUAS names $code, but $po is missing" >&2
    failed=1
    continue
  fi
  msgfmt --check -o /dev/null "$po"
  msgmerge --quiet --no-fuzzy-matching -o "$scratch/$code.po" "$po" "$scratch/fresh.pot"
  for kind in untranslated only-fuzzy; do
    left=$(msgattrib --$kind --no-obsolete --no-wrap "$scratch/$code.po" | grep '^msgid "' |
      grep -v '^msgid ""$' || true)
    if [[ -n $left ]]; then
      echo "check-catalogues: $po: ${kind#only-} words:" >&2
      echo "$left" >&2
      failed=1
    fi
  done
  # The long entries are wrapped; an empty translation starts msgstr "" alone.
  empty=$(msgattrib --translated --no-obsolete --no-wrap "$scratch/$code.po" |
    grep -c '^msgstr ""$' || true)
  if ((empty > 1)); then
    echo "check-catalogues: $po: $((empty - 1)) empty translations" >&2
    failed=1
  fi
done <po/LINGUAS
if ((languages < 5)); then
  echo "check-catalogues: po/LINGUAS names $languages languages, fewer than the five we ship" >&2
  failed=1
fi
((failed == 0)) && echo "check-catalogues: $words words in each of $languages languages"
exit "$failed"
