#!/usr/bin/env bash
# Every command and option that varnock-cli's help names is described in its manual page and
# offered by its shell completion.
# Usage: check_documented_options.sh VARNOCK_CLI MANUAL_PAGE COMPLETION
set -euo pipefail
cli=$1
page=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$2" 2>/dev/null)
completion=$(<"$3")

help=$("$cli" --help)
commands=$(sed -nE 's/^  ([a-z][a-z-]*)( .*)?$/\1/p' <<<"$help" | sort -u)
[[ -n $commands ]] || { echo "FAIL: no command found in the help" >&2; exit 1; }
# Each command's own help, where it has one, names its options.
for command in $commands; do
    if command_help=$("$cli" "$command" --help 2>/dev/null); then
        help+=$'\n'$command_help
    fi
done
options=$(grep -oE -- '--[a-z][a-z0-9-]*' <<<"$help" | sort -u)

failed=0
# WORD stands alone: not part of a longer option or command name.
contains_word() {
    grep -qE -- "(^|[^[:alnum:]-])$2([^[:alnum:]-]|\$)" <<<"$1"
}
for word in $commands $options; do
    contains_word "$page" "$word" || { echo "FAIL: the manual does not name $word" >&2; failed=1; }
    contains_word "$completion" "$word" ||
        { echo "FAIL: the completion does not offer $word" >&2; failed=1; }
done
exit $failed
