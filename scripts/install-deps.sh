#!/usr/bin/env bash
# Installs the Debian 12 packages that building and testing Vellicor needs.
#
#   scripts/install-deps.sh [native|windows|all|fuzz]...     (default: all)
#
#   native   compiler, CMake/Ninja, GoogleTest/GoogleMock, Google Benchmark, zlib, openpyxl, xlsxwriter,
#            FreeType and metric-compatible fonts, librsvg (PNG pictures of imports)
#   windows  MinGW-w64 cross compiler, Wine, zlib for MinGW (plus CMake/Ninja/GoogleTest sources)
#   all      both
#   fuzz     clang and its libFuzzer runtime, for scripts/fuzz.sh only (CI replays the fuzz
#            inputs with g++ and does not need them)
#
# Runs apt only when a package is missing, so a second run takes well under a second.
# Needs root (or sudo). Non-interactive: safe for CI with no standard input.
set -euo pipefail

native_packages=(
  cmake ninja-build g++
  libgtest-dev libgmock-dev googletest
  libbenchmark-dev
  zlib1g-dev
  python3-openpyxl python3-xlsxwriter   # sample-workbook script and benchmarks (for /usr/bin/python3)
  libfreetype-dev                        # text measuring of the stand-in host (column texts, row heights)
  fonts-crosextra-carlito fonts-crosextra-caladea fonts-liberation2   # same metrics as Calibri, Cambria, Arial, Times New Roman, Courier New
  librsvg2-dev                           # PNG pictures of an import (vellicor import --picture x.png)
)
windows_packages=(
  cmake ninja-build googletest   # GoogleTest is built from /usr/src/googletest with the cross toolchain
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-tools
  libz-mingw-w64-dev
  wine wine64 libwine-dev        # libwine-dev: the .idl files and stdole2.tlb that widl needs
)
fuzz_packages=(
  cmake ninja-build clang libclang-rt-dev zlib1g-dev libfreetype-dev
)

usage() {
  sed -n '2,14s/^# \{0,1\}//p' "$0"
}

groups=("$@")
[[ ${#groups[@]} -eq 0 ]] && groups=(all)

wanted=()
for group in "${groups[@]}"; do
  case "$group" in
    native) wanted+=("${native_packages[@]}") ;;
    windows) wanted+=("${windows_packages[@]}") ;;
    all) wanted+=("${native_packages[@]}" "${windows_packages[@]}") ;;
    fuzz) wanted+=("${fuzz_packages[@]}") ;;
    -h|--help) usage; exit 0 ;;
    *) echo "install-deps: unknown group '$group' (native, windows, all, fuzz)" >&2; exit 2 ;;
  esac
done
# Drop duplicates, keep order.
mapfile -t wanted < <(printf '%s\n' "${wanted[@]}" | awk '!seen[$0]++')

missing=()
for package in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
  [[ "$status" == installed ]] || missing+=("$package")
done

if [[ ${#missing[@]} -eq 0 ]]; then
  echo "install-deps: all ${#wanted[@]} packages present (${groups[*]})"
  exit 0
fi

if [[ $(id -u) -eq 0 ]]; then
  as_root=()
elif command -v sudo >/dev/null; then
  as_root=(sudo -n)
else
  echo "install-deps: need root (or sudo) to install: ${missing[*]}" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
apt_options=(-q -y -o Dpkg::Use-Pty=0 -o Acquire::Retries=3)

echo "install-deps: installing ${missing[*]}"
# A mirror that is briefly unreachable should not fail a CI run: try the update a few times.
for attempt in 1 2 3; do
  if "${as_root[@]}" apt-get -qq "${apt_options[@]}" update; then
    break
  fi
  if [[ $attempt -eq 3 ]]; then
    echo "install-deps: apt-get update failed" >&2
    exit 1
  fi
  sleep 5
done
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
  apt-get "${apt_options[@]}" install "${missing[@]}" </dev/null >/tmp/vellicor-install-deps.$$.log 2>&1 || {
  tail -n 40 /tmp/vellicor-install-deps.$$.log >&2
  echo "install-deps: apt-get install failed (log: /tmp/vellicor-install-deps.$$.log)" >&2
  exit 1
}
rm -f /tmp/vellicor-install-deps.$$.log
echo "install-deps: done"
