#!/usr/bin/env bash
# Makes the Debian package of the build in a temporary folder and has lintian look at it: no
# error and no warning may remain.
# Usage: check_lintian.sh BUILD_FOLDER
set -euo pipefail
build=$1
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$folder" >/dev/null
packages=("$folder"/varnock_*.deb)
[[ -f ${packages[0]} ]] || { echo "FAIL: no varnock_*.deb made" >&2; exit 1; }
# Root is how the tests run here; lintian only warns about it on its standard error.
report=$(lintian --fail-on none --tag-display-limit 0 "${packages[0]}" 2>/dev/null)
if grep -E '^[EW]: ' <<<"$report"; then
    echo "FAIL: lintian reports errors or warnings" >&2
    exit 1
fi
