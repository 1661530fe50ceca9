#!/usr/bin/env bash
# Gathers every word the game, its menu entry, its metainfo and its man page
# show into po/brindlewick.pot, then brings each po/CODE.po named in
# po/LINGUAS up to it (a new word comes in untranslated, a changed one fuzzy).
#   update-po.sh              the template and every language
#   update-po.sh --pot FILE   only a fresh template, into FILE (the catalogue test)
set -euo pipefail
cd "$(dirname "$0")/.."

pot=po/brindlewick.pot
merge=1
if [[ ${1:-} == --pot ]]; then
  pot=${2:?update-po.sh --pot needs a file}
  merge=0
fi
for tool in xgettext msgcat msgmerge po4a-updatepo; do
  if ! command -v "$tool" >/dev/null; then
    echo "update-po.sh: $tool is missing (scripts/install-deps.sh installs it)" >&2
    exit 2
  fi
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# Where each word is: the pictures with words, the window title, the menu
# entry, the software centre's text, the page's words and the man page.
xgettext --its=po/its/svg.its --from-code=UTF-8 -o "$scratch/pictures.pot" \
  resources/art/host/corner/about_card.svg.in resources/art/host/corner/help_card.svg.in \
  resources/art/host/corner/language.svg.in
xgettext -C --from-code=UTF-8 --keyword= --keyword=translate -o "$scratch/code.pot" app/main.cpp
xgettext -o "$scratch/desktop.pot" packaging/brindlewick.desktop
xgettext -o "$scratch/metainfo.pot" packaging/farm.brindlewick.Brindlewick.metainfo.xml
xgettext --its=po/its/words.its -o "$scratch/page.pot" platform/web/words.xml
po4a-updatepo -f man -m packaging/brindlewick.6 -M UTF-8 -p "$scratch/man.pot" 2>&1 |
  { grep -v "deprecated" || true; } >&2
msgcat --use-first -o "$scratch/all.pot" "$scratch"/{pictures,code,desktop,metainfo,page,man}.pot
# Our own header: no dates, so the template changes only when a word does.
sed -e '/^"POT-Creation-Date:/d' -e 's/^"Project-Id-Version: .*"$/"Project-Id-Version: brindlewick\\n"/' \
  -e 's/^"Content-Type: text\/plain; charset=CHARSET\\n"$/"Content-Type: text\/plain; charset=UTF-8\\n"/' \
  "$scratch/all.pot" >"$pot"

if ((merge)); then
  while read -r code; do
    [[ -z $code || $code == \#* ]] && continue
    msgmerge --quiet --update --backup=off --no-fuzzy-matching "po/$code.po" "$pot"
  done <po/LINGUAS
fi
