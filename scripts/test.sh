#!/usr/bin/env bash
# Builds and tests everything: installs the packages, builds the native preset and runs its
# tests, then builds the Windows programs and runs their tests under Wine, then runs the native
# tests again built with AddressSanitizer and UndefinedBehaviorSanitizer (the asan preset).
#
#   scripts/test.sh
#
# Environment: VELLICOR_NATIVE_BUILD_DIR (default build/native), VELLICOR_MINGW_BUILD_DIR
# (default build/mingw), VELLICOR_ASAN_BUILD_DIR (default build/asan), VELLICOR_SKIP_ASAN=1 (leave
# out the sanitizer run), VELLICOR_JOBS (build jobs, default 2), VELLICOR_TEST_JOBS (parallel
# native tests, default 1), VELLICOR_TEST_TIMEOUT (seconds per native test, default 120),
# VELLICOR_CORPUS (folder of the real workbooks some tests read; they are skipped without it).
# Exits non-zero if any step fails; every run is tried even when an earlier one fails.
set -uo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
build=${VELLICOR_NATIVE_BUILD_DIR:-$root/build/native}
jobs=${VELLICOR_JOBS:-2}
test_jobs=${VELLICOR_TEST_JOBS:-1}
test_timeout=${VELLICOR_TEST_TIMEOUT:-120}
export VELLICOR_JOBS=$jobs

phase_start=$SECONDS
phase() { echo "== $1 ($((SECONDS - phase_start)) s)"; phase_start=$SECONDS; }

scripts/install-deps.sh all || exit 1
phase "install"

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
failed=()
native_skips=0

native() {
  cmake --preset native -B "$build" || return 1
  cmake --build "$build" -j"$jobs" || return 1
  phase "native build"
  ctest --test-dir "$build" --timeout "$test_timeout" --output-on-failure --no-tests=error \
    -j"$test_jobs" \
    | tee "$logs/native.log"
  local status=${PIPESTATUS[0]}
  # Tests that need the real workbooks say so when they skip (see tests/support/Corpus.h).
  native_skips=$(grep -c "needs the workbook corpus" "$build/Testing/Temporary/LastTest.log" 2>/dev/null)
  phase "native tests"
  return "$status"
}
native || failed+=(native)

scripts/test-windows.sh | tee "$logs/windows.log"
[[ ${PIPESTATUS[0]} -eq 0 ]] || failed+=(windows)
phase_start=$SECONDS

# The native tests once more under the sanitizers: memory errors, leaks and undefined behaviour
# that pass unnoticed in an optimised build fail here. Slower, so each test gets more time.
sanitized() {
  local dir=${VELLICOR_ASAN_BUILD_DIR:-$root/build/asan}
  cmake --preset asan -B "$dir" || return 1
  cmake --build "$dir" -j"$jobs" || return 1
  phase "asan build"
  ctest --test-dir "$dir" --timeout $((test_timeout * 3)) --output-on-failure --no-tests=error \
    -j"$test_jobs" \
    | tee "$logs/asan.log"
  local status=${PIPESTATUS[0]}
  phase "asan tests"
  return "$status"
}
if [[ ${VELLICOR_SKIP_ASAN:-0} != 1 ]]; then
  sanitized || failed+=(asan)
fi

# One line for all runs, from ctest's own closing lines.
summary() {
  sed -n 's/^[0-9]*% tests passed, \([0-9]*\) tests\{0,1\} failed out of \([0-9]*\)$/\1 \2/p' \
    "$logs/native.log" "$logs/windows.log" "$logs/asan.log" 2>/dev/null \
    | awk '{ failed += $1; total += $2; runs++ }
           END { if (runs >= 2) printf "total: %d passed, %d failed (%d runs)\n", total - failed, failed, runs }'
}
summary

# Tests that need the real workbooks say so when they skip (see tests/support/Corpus.h); the
# Windows script counts its own.
windows_skips=$(sed -n 's/^skipped: \([0-9]*\) Windows tests need the workbook corpus.*/\1/p' "$logs/windows.log")
if [[ $((${native_skips:-0} + ${windows_skips:-0})) -gt 0 ]]; then
  echo "skipped: ${native_skips:-0} native and ${windows_skips:-0} Windows tests need the workbook corpus" \
       "(set VELLICOR_CORPUS to its folder; default ../shared/corpus/xlsx beside the source tree)"
fi

if [[ ${#failed[@]} -gt 0 ]]; then
  echo "test: FAILED (${failed[*]})" >&2
  exit 1
fi
echo "test: all passed"
