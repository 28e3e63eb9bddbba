#!/usr/bin/env bash
# Cross-builds varnock-cli.exe and the engine's tests for 64-bit Windows into build-windows/, with
# libjpeg-turbo and GoogleTest built from Debian's sources (once, kept in build-windows/deps/) and
# xxHash and CLI11 as headers only. Installs what is missing first (as root, on Debian 12).
# Usage: scripts/setup_windows.sh [extra cmake options]; VARNOCK_JOBS limits the build jobs (all
# cores by default).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh

install_missing_packages \
    cmake ninja-build dpkg-dev gettext \
    g++-mingw-w64-x86-64-posix mingw-w64-tools nasm wine wine64 \
    libxxhash-dev libcli11-dev googletest locales \
    librsvg2-bin icoutils nsis unzip \
    xvfb openbox xdotool imagemagick fonts-noto-cjk
# Wine takes the Windows user's language and code page from the locale the tests choose.
generate_missing_locales "en_US.UTF-8 UTF-8" "ja_JP.UTF-8 UTF-8"

BUILD=$PWD/build-windows
DEPS=$BUILD/deps
TOOLCHAIN=$PWD/cmake/mingw-w64.cmake
mkdir -p "$DEPS"

# cross_build SOURCE NAME [cmake options]: builds and installs into $DEPS/NAME, unless already there.
cross_build() {
    local source=$1 name=$2
    shift 2
    [ -e "$DEPS/$name/.installed" ] && return
    echo "Cross-building $name for Windows"
    rm -rf "$DEPS/$name" "$DEPS/$name-build"
    cmake -Wno-dev -S "$source" -B "$DEPS/$name-build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$DEPS/$name" "$@" >/dev/null
    ninja -C "$DEPS/$name-build" -j "${VARNOCK_JOBS:-$(nproc)}" install >/dev/null
    rm -rf "$DEPS/$name-build"
    touch "$DEPS/$name/.installed"
}

# apt-get source reads deb-src entries, which a Debian 12 install does not have by default.
if ! grep -rqs '^\(Types:.*deb-src\|deb-src\)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    echo "Adding Debian's source packages to apt"
    cat >/etc/apt/sources.list.d/debian-sources.sources <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
    apt-get update -qq
fi

if [ ! -e "$DEPS/jpeg/.installed" ]; then
    rm -rf "$DEPS/source"
    mkdir -p "$DEPS/source"
    (cd "$DEPS/source" && apt-get source -qq libjpeg-turbo 2>&1 | grep -v '^W: Download is performed unsandboxed' || true)
    jpeg_source=$(find "$DEPS/source" -mindepth 1 -maxdepth 1 -type d -name 'libjpeg-turbo-*')
    [ -n "$jpeg_source" ] || { echo "apt-get source libjpeg-turbo gave no source folder" >&2; exit 1; }
    cross_build "$jpeg_source" jpeg -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF \
        -DWITH_SIMD=ON -DREQUIRE_SIMD=ON
    rm -rf "$DEPS/source"
fi
cross_build /usr/src/googletest gtest -DBUILD_GMOCK=OFF

# Header-only libraries, each in a folder of its own, so that the cross build never searches
# /usr/include, where the build machine's own headers are.
rm -rf "$DEPS/xxhash" "$DEPS/cli11" # copied with their times kept, so nothing rebuilds
mkdir -p "$DEPS/xxhash/include" "$DEPS/cli11/include" "$DEPS/cli11/share/cmake"
cp -p /usr/include/xxhash.h /usr/include/xxh3.h "$DEPS/xxhash/include/"
cp -rp /usr/include/CLI "$DEPS/cli11/include/"
cp -rp /usr/share/cmake/CLI11 "$DEPS/cli11/share/cmake/"

# Without debug information, which would only slow the build: the tests run under Wine, not gdb.
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
    -DCMAKE_BUILD_TYPE=Release -DVARNOCK_BENCH=OFF \
    -DCMAKE_PREFIX_PATH="$DEPS/jpeg;$DEPS/gtest;$DEPS/xxhash;$DEPS/cli11" "$@" >/dev/null
ninja -C "$BUILD" -j "${VARNOCK_JOBS:-$(nproc)}"
