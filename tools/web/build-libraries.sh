#!/usr/bin/env bash
# Builds SDL2 and Bullet for WebAssembly from their Debian source packages, once: the sources, the
# builds and the installed headers and static libraries stay under the given directory, and a
# library already installed there is not built again (Bullet is, when its flags changed).
set -euo pipefail

root="$(realpath -m "${1:?usage: build-libraries.sh DIRECTORY}")"
jobs="${JOBS:-6}"
prefix="$root/prefix"
mkdir -p "$root/sources" "$prefix/include" "$prefix/lib"

# Unpacks a Debian source package once; prints its directory.
unpacked_source() { # PACKAGE
  local package="$1" directory
  directory="$(find "$root/sources" -mindepth 1 -maxdepth 1 -type d -name "$package*" | head -n 1)"
  if [ -z "$directory" ]; then
    (cd "$root/sources" && apt-get source -q "$package" >&2)
    directory="$(find "$root/sources" -mindepth 1 -maxdepth 1 -type d -name "$package*" | head -n 1)"
  fi
  [ -n "$directory" ] || { echo "apt-get source $package left no source directory" >&2; exit 1; }
  echo "$directory"
}

build_sdl2() {
  [ -f "$prefix/lib/libSDL2.a" ] && return 0
  local source
  source="$(unpacked_source libsdl2)"
  echo "Building SDL2 for WebAssembly from $(basename "$source")"
  emcmake cmake -S "$source" -B "$root/sdl2-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
  cmake --build "$root/sdl2-build" -j "$jobs"
  cmake --install "$root/sdl2-build"
}

# Bullet's own SSE paths (its vector maths and the SIMD rows of its constraint solver), which it
# enables only for Apple and Visual Studio targets, compiled to WebAssembly SIMD through emscripten's
# SSE headers. Headers and libraries must agree on them, so the page's CMake project compiles its
# own code with the flags recorded here.
bullet_flags="-msimd128 -msse2"
bullet_patch="$(dirname "$(realpath "$0")")/bullet-simd.patch"

# Only the three core libraries, in single precision like the native build links them; built again
# when the flags changed.
build_bullet() {
  [ -f "$prefix/lib/libBulletDynamics.a" ] && [ "$(cat "$prefix/lib/bullet-flags" 2>/dev/null)" = "$bullet_flags" ] && return 0
  local source library
  source="$(unpacked_source bullet)"
  if ! patch -d "$source" -p1 -R --dry-run -s -f <"$bullet_patch" >/dev/null 2>&1; then # not yet applied
    patch -d "$source" -p1 -s -f <"$bullet_patch"
  fi
  echo "Building Bullet for WebAssembly from $(basename "$source") with $bullet_flags"
  rm -rf "$root/bullet-build" "$prefix/include/bullet"
  emcmake cmake -S "$source" -B "$root/bullet-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS="$bullet_flags" -DCMAKE_C_FLAGS="$bullet_flags" \
    -DUSE_DOUBLE_PRECISION=OFF -DBUILD_SHARED_LIBS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF \
    -DBUILD_CPU_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_PYBULLET=OFF \
    -DBUILD_BULLET3=OFF -DINSTALL_LIBS=OFF
  local libraries=(BulletDynamics BulletCollision LinearMath)
  cmake --build "$root/bullet-build" -j "$jobs" --target "${libraries[@]}"
  mkdir -p "$prefix/include/bullet"
  (cd "$source/src" && find . -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \;)
  for library in "${libraries[@]}"; do
    cp "$(find "$root/bullet-build" -name "lib$library.a" | head -n 1)" "$prefix/lib/"
  done
  echo "$bullet_flags" >"$prefix/lib/bullet-flags"
}

build_bullet
build_sdl2
