#!/usr/bin/env bash
# The main job on its embedded default: builds the `vellicor` tool and imports the sample
# workbook (samples/sample.xlsx, whole active sheet, as the Finish command does). The companion's
# JSON Lines go to build/sample.jsonl; the first records are shown here.
#
#   scripts/run-sample.sh [WORKBOOK] [vellicor import options...]
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
scripts/install-deps.sh native >&2
build=${VELLICOR_NATIVE_BUILD_DIR:-$root/build/native}
cmake --preset native -B "$build" >/dev/null
cmake --build "$build" -j"${VELLICOR_JOBS:-2}" --target vellicor >/dev/null

workbook=${1:-samples/sample.xlsx}
[[ $# -gt 0 ]] && shift
out=$build/sample.jsonl
"$build/tools/vellicor" import "$workbook" --out "$out" "$@"

echo "$(grep -c . "$out") messages from the import of $workbook written to $out; the first records:"
head -n 4 "$out" | cut -c1-1200
