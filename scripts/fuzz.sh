#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer + UndefinedBehaviorSanitizer) and runs
# one of them.
#
#   scripts/fuzz.sh TARGET [SECONDS]      run TARGET for SECONDS (default 600)
#   scripts/fuzz.sh --list                the targets
#
# Targets: zip xml xlsx xlsx_parts drawing_part numfmt formula regfile option_file drawing_data
# (one file each in fuzz/). The corpus grows in build/fuzz/corpus/TARGET (seeded from
# fuzz/seeds/TARGET and fuzz/regressions/TARGET); crashes, leaks and timeouts are written to
# build/fuzz/artifacts/TARGET/. Make a finding a regression input: copy the artifact to
# fuzz/regressions/TARGET/ with a name that says what broke; the replay tests then run it.
#
# Environment: VELLICOR_FUZZ_BUILD_DIR (default build/fuzz), VELLICOR_FUZZ_JOBS (build jobs,
# default 2), VELLICOR_FUZZ_ARGS (more libFuzzer options, e.g. "-max_len=65536").
# One process (libFuzzer's default without -jobs): the machine is shared. Needs clang and libclang-rt-dev
# (scripts/install-deps.sh fuzz, which it runs first).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
targets=(zip xml xlsx xlsx_parts drawing_part numfmt formula regfile option_file drawing_data)

usage() { sed -n '2,18s/^# \{0,1\}//p' "$0"; }

[[ $# -ge 1 ]] || { usage >&2; exit 2; }
case "$1" in
  -h|--help) usage; exit 0 ;;
  --list) printf '%s\n' "${targets[@]}"; exit 0 ;;
esac
target="$1"
seconds="${2:-600}"
if [[ ! " ${targets[*]} " =~ " ${target} " ]]; then
  echo "fuzz.sh: unknown target '$target' (scripts/fuzz.sh --list)" >&2
  exit 2
fi
[[ "$seconds" =~ ^[0-9]+$ ]] || { echo "fuzz.sh: SECONDS must be a number" >&2; exit 2; }

"$root/scripts/install-deps.sh" fuzz
build="${VELLICOR_FUZZ_BUILD_DIR:-$root/build/fuzz}"
if [[ ! -f "$build/CMakeCache.txt" ]]; then
  launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  cmake -G Ninja -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DVELLICOR_FUZZ=ON \
    -DVELLICOR_BUILD_TESTS=OFF -DVELLICOR_BUILD_BENCH=OFF -DVELLICOR_NATIVE_TOOLS=OFF "${launcher[@]}"
fi
cmake --build "$build" -j "${VELLICOR_FUZZ_JOBS:-2}" --target "vellicor_fuzz_$target"

corpus="$build/corpus/$target"
artifacts="$build/artifacts/$target"
mkdir -p "$corpus" "$artifacts"
inputs=("$corpus")
for extra in "$root/fuzz/seeds/$target" "$root/fuzz/regressions/$target"; do
  [[ -d "$extra" ]] && inputs+=("$extra")
done

# New inputs go to the first folder only; the seeds and regressions stay as they are.
# shellcheck disable=SC2086
exec "$build/fuzz/vellicor_fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix="$artifacts/" ${VELLICOR_FUZZ_ARGS:-} "${inputs[@]}"
