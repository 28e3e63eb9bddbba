#!/usr/bin/env bash
# Makes the Debian package of the build in a temporary folder and checks its control fields and
# that it holds both programs where a user's PATH finds them.
# Usage: check_deb.sh BUILD_FOLDER VERSION FONT_PACKAGE
set -euo pipefail
build=$1
version=$2
font=$3
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$folder" >/dev/null
packages=("$folder"/varnock_*.deb)
[[ ${#packages[@]} == 1 && -f ${packages[0]} ]] || { echo "FAIL: no varnock_*.deb made" >&2; exit 1; }
package=${packages[0]}

failed=0
expect_field() {
    local value
    value=$(dpkg-deb -f "$package" "$1")
    [[ $value == $2 ]] || { echo "FAIL: $1 is '$value'" >&2; failed=1; }
}
expect_field Package varnock
expect_field Version "$version"
expect_field Section graphics
# The libraries come from dpkg-shlibdeps; the rest is named.
expect_field Depends "*$font*"
expect_field Depends "*libqt6widgets6*"
expect_field Depends "*libjpeg62-turbo*"
expect_field Depends "*libglib2.0-0*"
expect_field Maintainer "?*<?*>"
expect_field Description "?*"

contents=$(dpkg-deb -c "$package")
for program in varnock varnock-cli; do
    grep -qE "^-rwxr-xr-x .* \./usr/bin/$program\$" <<<"$contents" ||
        { echo "FAIL: the package has no /usr/bin/$program" >&2; failed=1; }
done
exit $failed
