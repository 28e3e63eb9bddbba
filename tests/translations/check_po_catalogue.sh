#!/bin/sh
# Fails when a text of the engine or of varnock-cli has no English translation, or a fuzzy one:
# the texts xgettext finds in the sources are merged into a copy of the catalogue, which must
# then translate every one of them.
# Usage: check_po_catalogue.sh CATALOGUE.po SOURCE_FOLDER... -- XGETTEXT_OPTION...
set -eu
catalogue=$1
shift
folders=
while [ $# -gt 0 ] && [ "$1" != -- ]; do
    folders="$folders $1"
    shift
done
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck disable=SC2086 # the folders are paths without blanks, one word each
find $folders -name '*.cpp' -o -name '*.h' | sort > "$work/sources"
# xgettext warns about every non-ASCII message id, and the program's texts are Japanese.
LC_ALL=C.UTF-8 xgettext "$@" -f "$work/sources" -o "$work/texts.pot" 2> "$work/xgettext.log" ||
    { cat "$work/xgettext.log" >&2; exit 1; }
msgmerge --quiet --no-fuzzy-matching -o "$work/merged.po" "$catalogue" "$work/texts.pot"
statistics=$(LC_ALL=C msgfmt --check --statistics -o /dev/null "$work/merged.po" 2>&1)
echo "$statistics"
case $statistics in
*untranslated* | *fuzzy*)
    msgattrib --only-fuzzy "$work/merged.po" >&2
    msgattrib --untranslated "$work/merged.po" >&2
    echo "translate the texts above in $catalogue (ninja varnock_po_update brings them in)" >&2
    exit 1
    ;;
esac
