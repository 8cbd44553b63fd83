#!/usr/bin/env bash
# Installs what the build and the tests need and is not there yet.
# Debian packages through apt-get (as root), then the interface's npm packages.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake ninja-build pkg-config
  libsqlite3-dev nlohmann-json3-dev libargon2-dev
  libgtest-dev libgmock-dev
  # the spreadsheet reader: zip packages, XML, the name keys' lower-casing
  libzip-dev zlib1g-dev libexpat1-dev libicu-dev
  # the fuzz build: clang with libFuzzer
  clang-16 libclang-rt-16-dev
  # the Access import: the ODBC driver manager and the Access driver, and the
  # driver's own library, whose table definitions tell a cut file from a whole one
  unixodbc-dev odbc-mdbtools mdbtools-dev
  # password hashes of other Argon2 implementations, for the tests
  argon2 python3-argon2
  # the window, its embedded interface, the updater and the spreadsheet export
  libglib2.0-dev libgtk-3-dev libwebkit2gtk-4.1-dev libbrotli-dev libcurl4-openssl-dev libsodium-dev libxlsxwriter-dev
  # the window's end-to-end tests: virtual display, WebDriver, PDF text, workbook and certificate tools
  xvfb xauth webkit2gtk-driver poppler-utils unzip openssl python3
  # the screenshots of the end-to-end tests (VARLO_SHOTS): ImageMagick's import
  imagemagick
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  if [ "$(id -u)" -eq 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update
    apt-get install -y --no-install-recommends "${missing[@]}"
  else
    echo "Missing packages. Run as root:"
    echo "  apt-get update && apt-get install -y ${missing[*]}"
    exit 1
  fi
fi

if [ -f ui/package-lock.json ]; then
  if [ ! -d ui/node_modules ] || [ ui/package-lock.json -nt ui/node_modules/.package-lock.json ]; then
    (cd ui && npm ci --no-audit --no-fund)
  fi
fi
