#!/usr/bin/env bash
# Checks the resources of a Windows program as Windows reads them: the icon 1084 at every size it
# is drawn at, the version block with the project's version and the program's own file name, and
# the manifest that asks for common controls 6 and per-monitor DPI awareness v2.
# Usage: check_resources.sh PROGRAM VERSION
set -euo pipefail
program=$1
version=$2
name=${program##*/}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failed=0
fail() {
    echo "FAIL: $name: $*" >&2
    failed=1
}

# Resource types: 14 an icon group, 16 the version block, 24 the manifest.
wrestool -x -t 14 -n 1084 "$program" >"$work/icon.ico" 2>/dev/null
sizes=$(icotool -l "$work/icon.ico" 2>/dev/null |
    sed -n 's/.*--width=\([0-9]*\).*--bit-depth=32.*/\1/p' | sort -n | tr '\n' ' ')
[ "$sizes" = "16 20 24 32 40 48 64 256 " ] || fail "icon 1084 in 32-bit colour at sizes '$sizes'"

wrestool -x --raw -t 16 "$program" >"$work/version" 2>/dev/null
# The texts are UTF-16, each name followed by its value.
texts=$(strings -e l -n 1 "$work/version")
value() {
    grep -A1 -x "$1" <<<"$texts" | tail -n +2
}
for key in FileVersion ProductVersion; do
    [ "$(value "$key")" = "$version" ] || fail "$key '$(value "$key")', not $version"
done
[ "$(value OriginalFilename)" = "$name" ] || fail "OriginalFilename '$(value OriginalFilename)'"
[ "$(value ProductName)" = Varnock ] || fail "ProductName '$(value ProductName)'"
# The numbers Windows shows as the file's version follow the fixed block's signature FEEF04BD and
# its own version: major and minor, then patch and 0, each a little-endian half of a double word
# whose lower half comes first.
hex=$(od -An -v -tx1 "$work/version" | tr -d ' \n')
numbers=${hex#*bd04effe}
IFS=. read -r major minor patch <<<"$version"
expected=$(printf '%02x00%02x000000%02x00' "$minor" "$major" "$patch")
[ "${numbers:8:16}" = "$expected" ] || fail "fixed file version ${numbers:8:16}, expected $expected"

wrestool -x --raw -t 24 -n 1 "$program" >"$work/manifest" 2>/dev/null
for expected in 'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' \
    '>PerMonitorV2, PerMonitor</dpiAwareness>' 'level="asInvoker"'; do
    grep -qF "$expected" "$work/manifest" || fail "manifest without $expected"
done

[ $failed -eq 0 ] && echo "$name: icon 1084 at sizes $sizes, version $version, manifest"
exit $failed
