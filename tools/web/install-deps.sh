#!/usr/bin/env bash
# Installs what the browser build and its tests need: Debian's emscripten, the tools to unpack
# Debian source packages, chromium, and a source entry mirroring each Debian binary entry.
set -euo pipefail

packages=(emscripten dpkg-dev patch python3 chromium cmake ninja-build)
source_list=/etc/apt/sources.list.d/knockabout-web-src.sources
one_line_list=/etc/apt/sources.list.d/knockabout-web-src.list

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

# Each enabled Debian "deb" stanza of the deb822 sources, repeated as "deb-src".
mirrored_source_entries() {
  local file
  for file in /etc/apt/sources.list.d/*.sources; do
    [ "$file" = "$source_list" ] && continue
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         /(^|\n)Types:[^\n]*deb([ \n]|$)/ && /deb\.debian\.org|security\.debian\.org/ && !/Enabled: *no/ {
           sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$file"
  done
}

# The same for one-line "deb" entries of sources.list.
mirrored_one_line_entries() {
  [ -f /etc/apt/sources.list ] && sed -n '/debian\.org/s/^deb /deb-src /p' /etc/apt/sources.list
  return 0
}

write_entries() { # FILE ENTRIES
  [ -n "$2" ] || return 0
  echo "Adding source entries: $1"
  printf '%s\n' "$2" | $sudo tee "$1" >/dev/null
  needs_update=1
}

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done

# Whether apt already knows the source packages, from entries of the machine's own.
sources_known() {
  local package
  for package in libsdl2 bullet; do
    apt-cache showsrc "$package" 2>/dev/null | grep -q "^Package: $package\$" || return 1
  done
}

needs_update=0
if [ ! -f "$source_list" ] && [ ! -f "$one_line_list" ] && ! sources_known; then
  write_entries "$source_list" "$(mirrored_source_entries)"
  write_entries "$one_line_list" "$(mirrored_one_line_entries)"
  if [ $needs_update -eq 0 ]; then
    echo "No Debian deb entry found to mirror as deb-src" >&2
    exit 1
  fi
fi

[ ${#missing[@]} -eq 0 ] && [ $needs_update -eq 0 ] && exit 0
$sudo apt-get update -q
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
