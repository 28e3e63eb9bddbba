#!/usr/bin/env bash
# Drives varnock-cli's bash completion as bash would on Tab and checks what it offers.
# Usage: check_completion.sh COMPLETION
set -uo pipefail
source /usr/share/bash-completion/bash_completion || exit 1
source "$1" || exit 1

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
mkdir "$folder/photos" "$folder/prints"
touch "$folder/picture.jpg"
cd "$folder" || exit 1

# offered LINE: the words offered for LINE with the cursor at its end, sorted, on one line.
offered() {
    local line=$1
    read -ra COMP_WORDS <<<"$line"
    [[ $line == *' ' ]] && COMP_WORDS+=('')
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE=$line
    COMP_POINT=${#line}
    COMPREPLY=()
    _varnock_cli varnock-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf '%s\n' "${COMPREPLY[@]}" | sort | xargs
}

failed=0
while IFS='|' read -r line expected; do
    actual=$(offered "$line")
    if [[ $actual != "$expected" ]]; then
        echo "FAIL: '$line' offers '$actual', expected '$expected'" >&2
        failed=1
    fi
done <<'CASES'
varnock-cli |--help --version catalog created-oldest empty-subfolders find modified-newest restore
varnock-cli fi|find
varnock-cli --version |
varnock-cli find |photos prints
varnock-cli find --|--a --b --between --delete --dry-run --exclude --format --groups --help --inside-a --inside-b --json --plain --quiet --threads --tolerance --verbose
varnock-cli find -t |32 64 96
varnock-cli find --format |csv json text
varnock-cli find -a |photos prints
varnock-cli find --tol|--tolerance
varnock-cli find --tolerance |32 64 96
varnock-cli find --inside-a |newer none older smaller
varnock-cli find --inside-b n|newer none
varnock-cli find --between |a b none smaller
varnock-cli find --threads |
varnock-cli find --a |photos prints
varnock-cli find --a photos --b p|photos prints
varnock-cli find --a photos --de|--delete
varnock-cli catalog |photos prints
varnock-cli catalog photos |photos prints
varnock-cli restore |photos prints
varnock-cli restore --|--apply --help --json --quiet --since
varnock-cli restore --since |
varnock-cli empty-subfolders --|--delete --help --json --quiet
varnock-cli created-oldest --|--apply --help --json --quiet
varnock-cli modified-newest ph|photos
CASES
exit $failed
