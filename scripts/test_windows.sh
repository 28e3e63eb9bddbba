#!/usr/bin/env bash
# Cross-builds for Windows (scripts/setup_windows.sh) and runs the engine's, varnock-cli's and
# Varnock.exe's tests of build-windows/ under Wine, in a Wine prefix made anew in the build folder,
# on a display of their own for the windows of Varnock.exe.
# Usage: scripts/test_windows.sh [ctest options]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup_windows.sh

BUILD=$PWD/build-windows
export WINEPREFIX=$BUILD/wine-prefix
export WINEDEBUG=-all
# No .NET or Gecko installer at the prefix's start, and no menu entries or file associations
# written for the programs the tests run.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# Wine's Recycle Bin is the freedesktop.org trash of XDG_DATA_HOME: the tests' own, not the user's.
XDG_DATA_HOME=$(mktemp -d)
export XDG_DATA_HOME

source scripts/wine_display.sh

stop_wine() {
    wineserver -k 2>/dev/null || true
    stop_wine_display
    rm -rf "$XDG_DATA_HOME"
}
trap stop_wine EXIT
start_wine_display

rm -rf "$WINEPREFIX"
mkdir -p "$WINEPREFIX"
# One server for every test, and the prefix's services started before the first test: otherwise
# each test starts them again and they hold ctest's output pipe open for seconds after the test.
wineserver -p
wine wineboot </dev/null >/dev/null 2>&1
# The prefix itself never writes menu entries, also for a program run in it by hand later.
wine reg add 'HKCU\Software\Wine\DllOverrides' /v winemenubuilder.exe /t REG_SZ /d '' /f \
    </dev/null >/dev/null 2>&1
# With address randomisation about one Wine process in thousands fails to start (c0000018). The
# worker pool's test of calls at once needs them to overlap within 200 microseconds, which Wine's
# thread start does not keep to on a busy machine.
setarch x86_64 -R ctest --test-dir "$BUILD" --output-on-failure -j "$(nproc)" \
    -E '^WorkerPool\.RunsAtMostSoManyCallsAtOnce$' "$@"
