#!/usr/bin/env bash
# Plays every level of the content with the autoplay, once per weapon mode, and writes each run's
# report (and its records) under OUT:
#   tools/levels.sh BINARY OUT [MODE...]
# Without modes given, modes 0 to 7 are played. Each run starts from a fresh store that has only the
# mode unlock keys set, so every mode can be picked on the panel at the first level; a mode the binary
# still answers as locked is listed as such. Any other failed run fails the whole, after every mode
# has run. At most three runs go at once (JOBS overrides it).
set -uo pipefail
binary=$1 out=$2
shift 2
cd "$(dirname "$0")/.."
levels=$(ls data/levels/*.json | wc -l)
modes=("$@")
[ ${#modes[@]} -eq 0 ] && modes=(0 1 2 3 4 5 6 7)
unlocked='{"cannonUnlock": 1, "bowUnlock": 1, "SlingShotUnlock": 1, "shurikenUnlock": 1,
 "SpiderWeb": 1, "knifeUnlock": 1, "rope": 1}'
rm -rf "$out" && mkdir -p "$out"

# Plays one mode and leaves its outcome line in OUT/mode-M.outcome.
play() {
  local mode=$1 data="$out/data-$1" outcome
  mkdir -p "$data" && printf '%s\n' "$unlocked" >"$data/store.json"
  local start=$(date +%s.%N)
  if "$binary" --headless --autoplay --levels "$levels" --mode "$mode" --data-dir "$data" \
    --report "$out/mode-$mode.csv" >"$out/mode-$mode.log" 2>&1; then outcome=passed
  elif grep -qi 'locked' "$out/mode-$mode.log"; then outcome=locked
  else outcome=FAILED
  fi
  local seconds=$(awk -v from="$start" -v to="$(date +%s.%N)" 'BEGIN { print to - from }')
  local won=$(grep -c ',won$' "$out/mode-$mode.csv" 2>/dev/null || echo 0)
  printf 'mode %-2s %-7s %3d of %d levels won in %.1f s  (%s)\n' "$mode" "$outcome" "$won" "$levels" \
    "$seconds" "$out/mode-$mode.csv" >"$out/mode-$mode.outcome"
  [ "$outcome" = FAILED ] && tail -3 "$out/mode-$mode.log" >>"$out/mode-$mode.outcome"
}

for mode in "${modes[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "${JOBS:-3}" ]; do wait -n; done
  play "$mode" &
done
wait
failed=0
for mode in "${modes[@]}"; do
  cat "$out/mode-$mode.outcome"
  grep -q FAILED "$out/mode-$mode.outcome" && failed=1
done
exit $failed
