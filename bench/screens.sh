#!/usr/bin/env bash
# Times the screens in the real window on a large book: from a menu click to
# the drawn table (dashboard, trial balance, balance sheet, sale list), and a
# jump of the sale list's scroll bar to row 500,000. The book is one an
# earlier varlo-bench run left (bench/run.sh 1m --dir DIR leaves DIR/book.db);
# it is copied first, since the program may rebuild its running totals. A
# fresh (empty) backup file beside the copy spares the start-up backup, which
# would copy the whole book before the window shows.
#
#   bench/screens.sh BOOK [RUNS]      RUNS: timed clicks per screen (default 5)
set -euo pipefail
cd "$(dirname "$0")/.."
book="${1:?usage: bench/screens.sh BOOK [RUNS]}"
runs="${2:-5}"
build="${BUILD:-build}"
[ -x "$build/host/varlo" ] || { echo "build the program first (make build)" >&2; exit 1; }

work="$(mktemp -d "${TMPDIR:-/tmp}/varlo-screens.XXXXXX")"
trap 'rm -rf "$work"' EXIT
cp "$book" "$work/book.db"
mkdir -m 700 "$work/backups"
: > "$work/backups/varlo-bench-auto.db"
out="$work/screens.md"
status=0
(cd ui && VARLO_PROGRAM="$PWD/../$build/host/varlo" VARLO_WEBDRIVER="$(command -v WebKitWebDriver)" \
  VARLO_BENCH_BOOK="$work/book.db" VARLO_BENCH_RUNS="$runs" VARLO_BENCH_OUT="$out" \
  xvfb-run -a -s "-screen 0 1400x900x24" npx vitest run --config e2e/bench.config.ts >&2) || status=$?
[ -f "$out" ] && cat "$out"
exit "$status"
