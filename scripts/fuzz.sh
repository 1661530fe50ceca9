#!/usr/bin/env bash
# Builds the `fuzz` preset (the whole tree with Clang, plus the libFuzzer
# targets) and fuzzes every target at once for SECONDS each (default 60).
#   scripts/fuzz.sh            what CI runs
#   scripts/fuzz.sh 3600       an hour a target
# New inputs collect under build/fuzz/fuzzing/<target>/corpus; a crash leaves
# its input in build/fuzz/fuzzing/<target>/artifacts and fails the run: copy
# it into tests/fuzz/corpus/<target>/ and add a case to the reader's tests.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
if ! [[ $seconds =~ ^[0-9]+$ ]] || ((seconds < 1)); then
  echo "usage: scripts/fuzz.sh [SECONDS]   (whole seconds a target, default 60)" >&2
  exit 2
fi

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
ctest --preset fuzz -R '^fuzz\.' >/dev/null

work=build/fuzz/fuzzing
targets=(plist png png_libpng replay sound settings)
pids=()
for t in "${targets[@]}"; do
  dir="$work/$t"
  mkdir -p "$dir/corpus" "$dir/artifacts"
  mapfile -t seeds <"build/fuzz/tests/fuzz/fuzz_$t.seeds"
  # The replay reader is run from a folder of its own, so nothing it could
  # name is ever touched.
  "build/fuzz/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=65536 -print_final_stats=1 -artifact_prefix="$dir/artifacts/" \
    "$dir/corpus" "${seeds[@]}" >"$dir/log.txt" 2>&1 &
  pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  log="$work/$t/log.txt"
  if wait "${pids[$i]}"; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')
    printf 'fuzz_%-7s %12s executions in %ss, no finding\n' "$t" "$runs" "$seconds"
  else
    status=1
    echo "fuzz_$t: FOUND A FAULT; the input is in $work/$t/artifacts. The end of its log:" >&2
    tail -n 40 "$log" >&2
  fi
done
exit $status
