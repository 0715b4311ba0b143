#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the window need, when any is missing.
# `install-deps.sh fuzz` also installs clang and its libFuzzer runtime, for `make fuzz`;
# `install-deps.sh format` installs clang-format, for the format check; `install-deps.sh cycles`
# installs Python, for the include-cycle check.
set -euo pipefail

packages=(
  cmake g++ ninja-build pkg-config lld ccache
  libbullet-dev libsdl2-dev libasound2-dev libgl-dev libglm-dev nlohmann-json3-dev libstb-dev
  fonts-dejavu-core libcli11-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth libgl1-mesa-dri xdotool
)
[ "${1:-}" = "fuzz" ] && packages+=(clang-14 libclang-rt-14-dev)
[ "${1:-}" = "format" ] && packages+=(clang-format)
[ "${1:-}" = "cycles" ] && packages+=(python3)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
