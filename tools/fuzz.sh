#!/usr/bin/env bash
# Runs every fuzz target of a build for SECONDS each, all at once, each on a corpus of its own
# under the build that starts from the project's own files. Fails if any target finds a crash.
set -euo pipefail
build="$1"
seconds="$2"
root="$(cd "$(dirname "$0")/.." && pwd)"

seed() {
    case "$1" in
    DataFileFuzz) find "$root/data" -name '*.json' ;;
    LevelSceneFuzz) find "$root/data/levels" -name '*.json' ;;
    AnimationFileFuzz) find "$root/data/animation" -name '*.json' ;;
    DeploymentSettingsFuzz) echo "$root/config/deployment.json" ;;
    *) find "$root/fuzz/seeds/$1" -type f ;;
    esac
}

pids=()
names=()
for program in "$build"/fuzz/*Fuzz; do
    name="$(basename "$program")"
    corpus="$build/fuzz/corpus/$name"
    mkdir -p "$corpus" "$build/fuzz/crashes/$name"
    seed "$name" | while read -r file; do cp -n "$file" "$corpus/"; done
    "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -dict="$root/fuzz/json.dict" -artifact_prefix="$build/fuzz/crashes/$name/" "$corpus" \
        > "$build/fuzz/$name.log" 2>&1 &
    pids+=($!)
    names+=("$name")
done

failed=0
for index in "${!pids[@]}"; do
    name="${names[$index]}"
    if wait "${pids[$index]}"; then
        runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/fuzz/$name.log" | grep -o '[0-9]*$' || true)"
        echo "$name: no crash in ${seconds} s (${runs:-?} inputs)"
    else
        echo "$name: FAILED, see $build/fuzz/$name.log and $build/fuzz/crashes/$name/"
        tail -n 30 "$build/fuzz/$name.log"
        failed=1
    fi
done
exit "$failed"
