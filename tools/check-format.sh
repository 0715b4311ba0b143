#!/usr/bin/env bash
# Fails, naming each file, when a tracked C++ file differs from what the committed .clang-format makes of it.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || tools/install-deps.sh format
off=0
while IFS= read -r file; do
  clang-format --dry-run -Werror "$file" >/dev/null 2>&1 || { echo "not formatted: $file"; off=$((off + 1)); }
done < <(git ls-files '*.cpp' '*.h')
[ "$off" -eq 0 ] || { echo "$off file(s) off the format: run clang-format -i on them"; exit 1; }
