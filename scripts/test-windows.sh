#!/usr/bin/env bash
# Builds the Windows programs with MinGW-w64 (CMake preset "mingw") and runs their tests under
# Wine, headless, in a fresh Wine prefix that is removed afterwards.
#
#   scripts/test-windows.sh
#
# Environment: VELLICOR_MINGW_BUILD_DIR (default build/mingw), VELLICOR_NATIVE_BUILD_DIR (default
# build/native, where the native `vellicor` the harness tests compare with is built), VELLICOR_JOBS (default 2),
# VELLICOR_WINE_TEST_TIMEOUT (seconds per test program, default 300), VELLICOR_CORPUS (folder of
# the real workbooks some tests read; they are skipped without it).
# Expects the packages of `scripts/install-deps.sh windows`.
set -uo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${VELLICOR_MINGW_BUILD_DIR:-$root/build/mingw}
jobs=${VELLICOR_JOBS:-2}
test_timeout=${VELLICOR_WINE_TEST_TIMEOUT:-300}
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver64   # the bare server: the wrapper script forces -p0

phase_start=$SECONDS
phase() { echo "== $1 ($((SECONDS - phase_start)) s)"; phase_start=$SECONDS; }

# The harness tests compare what the add-in sends under Wine with what the native `vellicor`
# tool sends for the same workbook: that tool is built first (a no-op after scripts/test.sh).
native_build=${VELLICOR_NATIVE_BUILD_DIR:-$root/build/native}
cmake --preset native -B "$native_build" >/dev/null || exit 1
cmake --build "$native_build" -j"$jobs" --target vellicor || exit 1
phase "native vellicor"

cmake --preset mingw -B "$build" -DVELLICOR_NATIVE_VELLICOR="$native_build/tools/vellicor" || exit 1
cmake --build "$build" -j"$jobs" || exit 1
phase "mingw build"

export WINEDEBUG=-all
export WINEARCH=win64
WINEPREFIX=$(mktemp -d "$build/wineprefix.XXXXXX") || exit 1
export WINEPREFIX
unset DISPLAY WAYLAND_DISPLAY   # headless: the null graphics driver, never a real display

cleanup() {
  "$wineserver" -k 2>/dev/null
  # Give the server a moment to let go of the prefix before it is removed.
  timeout 30 "$wineserver" -w 2>/dev/null
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT
trap 'exit 143' TERM INT HUP   # so that the EXIT trap also runs when CI stops the run

# Creating the prefix boots Wine once. Skipping the Mono and Gecko installers keeps that step
# from looking for packages this machine does not have.
# Its chatter (no 32-bit loader, "configuration updated") goes to a log shown only on failure.
WINEDLLOVERRIDES="mscoree=;mshtml=" timeout 300 \
  "$wine" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f \
  >"$build/wineprefix.log" 2>&1 || {
  cat "$build/wineprefix.log" >&2
  echo "test-windows: could not set up the Wine prefix" >&2
  exit 1
}
timeout 120 "$wineserver" -w
# A persistent server with Wine's helper processes already running: otherwise every test
# program waits for them to start.
"$wineserver" -p
timeout 120 "$wine" wineboot || { echo "test-windows: wineboot failed" >&2; exit 1; }
phase "wine prefix"

ctest --test-dir "$build" --timeout "$test_timeout" --output-on-failure --no-tests=error
status=$?
# Each program is one ctest entry, so show what each ran under Wine (GoogleTest's own closing lines).
awk '/^[0-9]+\/[0-9]+ Test: / { name = $3 }
     /^\[==========\] .* ran\.|^\[  (PASSED|FAILED|SKIPPED)  ?\]/ { print "  " name ": " $0 }' \
  "$build/Testing/Temporary/LastTest.log" 2>/dev/null
phase "wine tests"
# Tests that need the real workbooks say so when they skip (see tests/support/Corpus.h).
skipped=$(grep -c "needs the workbook corpus" "$build/Testing/Temporary/LastTest.log" 2>/dev/null)
if [[ ${skipped:-0} -gt 0 ]]; then
  echo "skipped: $skipped Windows tests need the workbook corpus" \
       "(set VELLICOR_CORPUS to its folder; default ../shared/corpus/xlsx beside the source tree)"
fi
exit $status
