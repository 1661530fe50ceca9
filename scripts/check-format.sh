#!/usr/bin/env bash
# Fails when a C++ source differs from the repository's .clang-format.
# The files listed in scripts/format-pending.txt are not formatted yet and are
# skipped until they are (then `clang-format -i` them and drop their lines).
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t pending < <(grep -v '^#' scripts/format-pending.txt | grep -v '^$' || true)
mapfile -t sources < <(find app bench bridge engine platform scenes tests tools \
  -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
checked=()
for f in "${sources[@]}"; do
  skip=0
  for p in "${pending[@]}"; do
    [[ $f == "$p" ]] && skip=1 && break
  done
  ((skip)) || checked+=("$f")
done
if ! clang-format --dry-run --Werror "${checked[@]}"; then
  echo "format: the files above differ from .clang-format; run clang-format -i on them" >&2
  exit 1
fi
echo "format: ${#checked[@]} files match .clang-format (${#pending[@]} pending)"
