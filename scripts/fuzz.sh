#!/usr/bin/env bash
# Runs every fuzz target of the fuzz build at once, each for SECONDS,
# seeded from the shared test spreadsheets, their parts and the committed
# inputs beside the targets (fuzz_seeds/). A crash leaves its input in
# BUILD/artifacts/ and fails the run: commit it under the target's
# fuzz_seeds/ folder, where the regression tests replay it. An input that
# takes more than 512 MiB is such a finding too: the imports are held to it.
# Usage: fuzz.sh [BUILD] [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-fuzz}
seconds=${2:-30}

sheets=""
for d in ../shared/testdata/sheets ../../shared/testdata/sheets; do
  if [ -d "$d" ]; then sheets=$d; break; fi
done

# The address sanitizer keeps 256 MiB of freed memory by default, which
# would count against the 512 MiB an input may take: 64 MiB of it still
# catches a use after free within the reading of one file.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=64"

mkdir -p "$build/corpus" "$build/seeds" "$build/artifacts" "$build/logs"
pids=()
names=()
for exe in "$build"/fuzz/*_fuzz; do
  name=$(basename "$exe" _fuzz)
  seeds="$build/seeds/$name"
  rm -rf "$seeds"
  python3 scripts/fuzz_seeds.py "$name" "$sheets" "$seeds"
  committed=$(find import app ledger -type d -path "*/fuzz_seeds/$name" | head -n 1)
  dict=$(find import app ledger -path "*/fuzz_dicts/$name.dict" | head -n 1)
  mkdir -p "$build/corpus/$name"
  "$exe" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=512 -print_final_stats=1 \
    ${dict:+-dict="$dict"} \
    -artifact_prefix="$build/artifacts/$name-" \
    "$build/corpus/$name" "$seeds" ${committed:+"$committed"} >"$build/logs/$name.log" 2>&1 &
  pids+=($!)
  names+=("$name")
done

failed=0
for i in "${!pids[@]}"; do
  name=${names[$i]}
  if wait "${pids[$i]}"; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/logs/$name.log" | grep -o '[0-9]*$' || echo "?")
    cov=$(grep -o 'cov: [0-9]*' "$build/logs/$name.log" | tail -n 1 || true)
    echo "fuzz $name: ${seconds}s, $runs runs, $cov, no fault"
  else
    failed=1
    echo "fuzz $name: FAULT (log: $build/logs/$name.log)"
    tail -n 40 "$build/logs/$name.log"
  fi
done
exit $failed
