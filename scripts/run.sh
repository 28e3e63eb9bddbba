#!/usr/bin/env bash
# Sets everything up, builds, and starts the desktop program with the given folders.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
exec build/src/desktop/qt/app/varnock "$@"
