#!/usr/bin/env bash
# Renders a manual page as man does on a UTF-8 terminal of 80 columns; any warning of groff (an
# unknown macro, a line it cannot break, a character it lacks) fails.
# Usage: check_man_page.sh PAGE
set -euo pipefail
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings=w -l -Tutf8 "$1" 2>&1 >/dev/null)
if [[ -n $warnings ]]; then
    echo "$warnings" >&2
    exit 1
fi
