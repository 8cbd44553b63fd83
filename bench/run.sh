#!/usr/bin/env bash
# Builds and runs the benchmark on this machine. The two peer programs whose
# trial balance is timed on the same book (Debian's ledger and hledger) are
# installed here when they are missing; nothing else installs them.
#
#   bench/run.sh [SIZE] [varlo-bench options]     SIZE: 10k, 100k (default) or 1m
set -euo pipefail
cd "$(dirname "$0")/.."
size="${1:-100k}"
[ "$#" -gt 0 ] && shift
build="${BUILD:-build}"

missing=()
for program in ledger hledger; do
  command -v "$program" >/dev/null 2>&1 || missing+=("$program")
done
if [ "${#missing[@]}" -gt 0 ]; then
  if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then
    echo "installing the peers: ${missing[*]}" >&2
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}" >&2 ||
      { apt-get update >&2 && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}" >&2; } ||
      echo "could not install ${missing[*]}: the run goes on without them" >&2
  else
    echo "not installed: ${missing[*]} (as root: apt-get install ${missing[*]}); the run goes on without them" >&2
  fi
fi

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target varlo-bench >&2
exec "$build/bench/varlo-bench" --size "$size" --peers "$@"
