#!/bin/sh
# Fails when a text of the desktop program is marked for Qt's translation, which nothing loads:
# the windows' texts go through translated() into the gettext catalogue that both desktop
# programs read, so lupdate must find none in the Qt program's sources.
# Usage: check_no_qt_texts.sh LUPDATE SOURCE_FOLDER...
set -eu
lupdate=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$lupdate" -silent -locations none "$@" -ts "$work/found.ts"
if grep -n -A1 '<source>' "$work/found.ts"; then
    echo "texts above are marked for Qt: give them to translated() in src/desktop/shared/" >&2
    exit 1
fi
echo "no texts marked for Qt"
