#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks that it holds every listed file, that the
# bitmap icons have the size their folder names, that the installed varnock-cli runs, and that
# the desktop entry never makes Varnock the program that opens folders.
# Usage: check_install.sh BUILD_FOLDER LIST_OF_FILES
set -euo pipefail
build=$1
list=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null

failed=0
fail() {
    echo "FAIL: $*" >&2
    failed=1
}

# A PNG's width and height are the two big-endian words after its signature and header tag.
png_size() {
    od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $3 * 256 + $4, $7 * 256 + $8 }'
}

while read -r path; do
    [[ -z $path || $path == \#* ]] && continue
    file=$prefix/$path
    if [[ ! -s $file ]]; then
        fail "not installed: $path"
        continue
    fi
    if [[ $path == bin/* && ! -x $file ]]; then
        fail "not executable: $path"
    fi
    if [[ $path =~ /([0-9]+x[0-9]+)/apps/.*\.png$ ]]; then
        size=$(png_size "$file")
        [[ $size == "${BASH_REMATCH[1]}" ]] || fail "$path is $size"
    fi
done <"$list"

# The installed program finds its libraries without the build folder.
folder=$(mktemp -d)
trap 'rm -rf "$prefix" "$folder"' EXIT
output=$("$prefix/bin/varnock-cli" catalog "$folder") || fail "installed varnock-cli catalog failed"
[[ $output == "catalogued 0" ]] || fail "installed varnock-cli catalog printed: $output"

# Where no file manager is installed, Varnock must not become the program that opens folders.
home=$(mktemp -d)
trap 'rm -rf "$prefix" "$folder" "$home"' EXIT
update-desktop-database "$prefix/share/applications"
handler=$(env PATH="$prefix/bin:$PATH" XDG_DATA_DIRS="$prefix/share" XDG_DATA_HOME="$home" \
    XDG_CONFIG_HOME="$home" XDG_CONFIG_DIRS="$home" gio mime inode/directory)
[[ $handler == "No default applications for"* && $handler != *Varnock* ]] ||
    fail "the desktop entry offers to open folders: $handler"

exit $failed
