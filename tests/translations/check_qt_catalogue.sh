#!/bin/sh
# Fails when a text of the desktop program has no English translation: lupdate brings every
# text of the sources into a copy of the catalogue, which must then have none unfinished.
# Usage: check_qt_catalogue.sh LUPDATE CATALOGUE.ts SOURCE_FOLDER...
set -eu
lupdate=$1
catalogue=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$catalogue" "$work/catalogue.ts"
"$lupdate" -silent -no-obsolete -locations none "$@" -ts "$work/catalogue.ts"
if grep -n -B2 'type="unfinished"' "$work/catalogue.ts"; then
    echo "untranslated texts above: run 'ninja varnock_app_lupdate' and translate them in $catalogue" >&2
    exit 1
fi
count=$(grep -c '<translation>' "$work/catalogue.ts")
echo "all $count texts translated"
