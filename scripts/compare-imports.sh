#!/usr/bin/env bash
# Imports every corpus workbook, the sample workbook and the demonstration workbook with a given
# `vellicor` binary and keeps what the companion received, so that two builds can be compared
# byte for byte (a refactoring must leave every line as it was).
#
#   scripts/compare-imports.sh run VELLICOR OUTDIR   write OUTDIR/<workbook>.jsonl (JSON Lines with
#                                                    the raw bytes) and OUTDIR/<workbook>.status
#   scripts/compare-imports.sh diff DIR_A DIR_B      compare two such folders; exit 1 on a difference
#
# The corpus is the folder named by VELLICOR_CORPUS, otherwise ../shared/corpus/xlsx beside the
# source tree. Each import runs with fresh settings and a fresh home folder in one fixed temporary
# folder (paths in the records then match from run to run).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
usage() { sed -n '6,8p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2; }

run() {
  local tool=$1 outdir=$2
  [[ -x $tool ]] || { echo "compare-imports: $tool is not an executable" >&2; exit 2; }
  tool=$(cd "$(dirname "$tool")" && pwd)/$(basename "$tool")
  local corpus=${VELLICOR_CORPUS:-$root/../shared/corpus/xlsx}
  mkdir -p "$outdir"
  # One fixed scratch folder, so that paths written into the records (the picture files) are the
  # same in every run; the lock keeps two runs from sharing it.
  local scratch=${TMPDIR:-/tmp}/vellicor-compare-imports
  exec 9>"$scratch.lock"
  flock 9
  rm -rf "$scratch" && mkdir -p "$scratch"
  trap 'rm -rf "$scratch"; exec 9>&-' RETURN

  local books=()
  if [[ -d $corpus ]]; then
    shopt -s nullglob
    books+=("$corpus"/*.xlsx "$corpus"/*.xlsm)
    shopt -u nullglob
  else
    echo "compare-imports: no corpus at $corpus; importing the sample and demo only" >&2
  fi
  books+=("$root/samples/sample.xlsx" demo)

  local book name status count=0
  for book in "${books[@]}"; do
    name=$(basename "$book")
    name=${name%.*}
    [[ $book == "$root/samples/sample.xlsx" ]] && name=sample-${name}
    rm -rf "$scratch/home" && mkdir -p "$scratch/home"
    status=0
    HOME=$scratch/home XDG_CONFIG_HOME=$scratch/home/.config XDG_DOCUMENTS_DIR=$scratch/home/Documents \
      "$tool" import "$book" --raw --out "$outdir/$name.jsonl" --settings "$scratch/home/registry.reg" \
      >"$outdir/$name.stdout" 2>"$outdir/$name.stderr" </dev/null || status=$?
    echo "$status" >"$outdir/$name.status"
    count=$((count + 1))
  done
  echo "compare-imports: $count imports written to $outdir"
}

compare() {
  local a=$1 b=$2
  if diff -rq "$a" "$b"; then
    echo "compare-imports: $(ls "$a" | grep -c '\.jsonl$') imports identical"
  else
    echo "compare-imports: the imports differ (files listed above)" >&2
    exit 1
  fi
}

case "${1:-}" in
  run) [[ $# -eq 3 ]] || usage; run "$2" "$3" ;;
  diff) [[ $# -eq 3 ]] || usage; compare "$2" "$3" ;;
  *) usage ;;
esac
