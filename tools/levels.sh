#!/usr/bin/env bash
# Plays every level of the content with the autoplay, once per weapon mode, each run from a fresh
# store, and writes each run's report (and its records) under OUT:
#   tools/levels.sh BINARY OUT [MODE...]
# Without modes given, every mode the binary's --mode takes is played (only the selected one when it
# has no --mode). A mode the binary answers as locked is listed as such; any other failed run fails
# the whole, after every mode has run.
set -uo pipefail
binary=$1 out=$2
shift 2
cd "$(dirname "$0")/.."
levels=$(ls data/levels/*.json | wc -l)
modes=("$@")
if [ ${#modes[@]} -eq 0 ]; then
  if "$binary" --help | grep -q -- '--mode'; then modes=(0 1 2 3 4 5 6 7); else modes=(selected); fi
fi
rm -rf "$out" && mkdir -p "$out"
failed=0
for mode in "${modes[@]}"; do
  args=(--headless --autoplay --levels "$levels" --data-dir "$out/data-$mode" --report "$out/mode-$mode.csv")
  [ "$mode" = selected ] || args+=(--mode "$mode")
  start=$(date +%s.%N)
  if "$binary" "${args[@]}" >"$out/mode-$mode.log" 2>&1; then outcome=passed
  elif grep -qi 'locked' "$out/mode-$mode.log"; then outcome=locked
  else outcome=FAILED; failed=1
  fi
  seconds=$(awk -v from="$start" -v to="$(date +%s.%N)" 'BEGIN { print to - from }')
  won=$(grep -c ',won$' "$out/mode-$mode.csv" 2>/dev/null || echo 0)
  printf 'mode %-8s %-7s %3d of %d levels won in %.1f s  (%s)\n' "$mode" "$outcome" "$won" "$levels" "$seconds" \
    "$out/mode-$mode.csv"
  [ "$outcome" = FAILED ] && tail -3 "$out/mode-$mode.log"
done
exit $failed
