#!/usr/bin/env bash
# Installs the Debian packages the build needs (only those missing) and builds into build/.
# Usage: scripts/setup.sh [extra cmake options]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh

PACKAGES=(
    cmake ninja-build g++ pkg-config git
    libjpeg62-turbo-dev libturbojpeg0-dev libglib2.0-dev libcli11-dev libxxhash-dev
    qt6-base-dev libqt6svg6 fonts-noto-cjk fonts-ipafont-gothic
    xvfb openbox xdotool x11-utils imagemagick
    libgtest-dev libgmock-dev libbenchmark-dev
    clang-14 libclang-rt-14-dev
    librsvg2-bin dpkg-dev desktop-file-utils appstream man-db bash-completion lintian libglib2.0-bin
    qt6-tools-dev qt6-l10n-tools qt6-translations-l10n gettext locales
)

install_missing_packages "${PACKAGES[@]}"

# The language tests run under these locales.
generate_missing_locales "en_US.UTF-8 UTF-8" "ja_JP.UTF-8 UTF-8"

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
ninja -C build
