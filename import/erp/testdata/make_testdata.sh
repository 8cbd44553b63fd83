#!/usr/bin/env bash
# The minimal ERP workbook of the tests, saved by a real office suite as
# xlsx, xls and ods: LibreOffice headless (Debian: libreoffice-calc-nogui)
# opens the workbook that erp-minimal-book writes and saves it in each
# format. The tests read the committed copies; run this again only when
# testing_erp_book.h changes.
#   bash import/erp/testdata/make_testdata.sh [build-folder]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../../.." && pwd)"
build="${1:-$root/build}"

cmake --build "$build" --target erp-minimal-book
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$build/import/erp/erp-minimal-book" "$work/erp_minimal.xlsx"

# A private profile, so that no setting of the machine's user changes the files.
profile="file://$work/profile"
for target in "xlsx:Calc MS Excel 2007 XML" "xls:MS Excel 97" "ods:calc8"; do
  soffice -env:UserInstallation="$profile" --headless --norestore \
    --convert-to "$target" --outdir "$work/out" "$work/erp_minimal.xlsx" >/dev/null
done
cp "$work/out/erp_minimal.xlsx" "$work/out/erp_minimal.xls" "$work/out/erp_minimal.ods" "$here/"
ls -l "$here"/erp_minimal.*
