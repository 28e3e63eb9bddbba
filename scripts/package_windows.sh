#!/usr/bin/env bash
# Cross-builds Varnock for Windows (scripts/setup_windows.sh) and makes its per-user installer and
# a portable zip of the same files in build-windows/package/.
# Usage: scripts/package_windows.sh [extra cmake options]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup_windows.sh "$@"
ninja -C build-windows windows-package
ls -1 build-windows/package/*-setup.exe build-windows/package/*.zip
