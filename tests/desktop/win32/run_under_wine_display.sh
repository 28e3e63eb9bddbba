#!/usr/bin/env bash
# Runs a command on a virtual display under openbox, in a Wine prefix made anew whose dialog and
# message fonts are Noto Sans CJK JP, so that Japanese reads as well as English. The command
# finds the display in DISPLAY and the prefix in WINEPREFIX; the Recycle Bin is the freedesktop
# trash of a temporary XDG_DATA_HOME. Wine's UI language follows LC_ALL (ja_JP.UTF-8 or
# en_US.UTF-8). Ends with the command's status.
# Usage: run_under_wine_display.sh COMMAND [ARGUMENT...]
# Needs Xvfb, openbox, wine and fonts-noto-cjk.
set -euo pipefail

work=$(mktemp -d /tmp/varnock-wine-display-XXXXXX)
export WINEPREFIX=$work/prefix
export WINEDEBUG=-all
# No .NET or Gecko installer at the prefix's start, and no menu entries written for the Linux
# desktop.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export XDG_DATA_HOME=$work/data
# Wine makes its Recycle Bin below it only when it is there.
mkdir -p "$XDG_DATA_HOME"
source "$(dirname "$0")/../../../scripts/wine_display.sh"
finish() {
    wineserver -k 2>/dev/null || true
    stop_wine_display
    rm -rf "$work"
}
trap finish EXIT
start_wine_display

mkdir "$WINEPREFIX"
wineserver -p
wine wineboot </dev/null >/dev/null 2>&1
# The faces Windows programs ask for by name, the dialog font above all, drawn in Noto Sans CJK
# JP, which holds Latin and Japanese alike; other faces fall back to it for Japanese. Japanese
# programs also ask by the faces' Japanese names. Every Wine process runs in the caller's locale:
# one in another locale changes the prefix's own, and the fonts it picks with it.
font=Noto\ Sans\ CJK\ JP
windows_nt='HKLM\Software\Microsoft\Windows NT\CurrentVersion'
for face in 'MS Shell Dlg' 'MS Shell Dlg 2' 'MS UI Gothic' 'MS Gothic' 'MS PGothic' Meiryo \
    'Meiryo UI' 'Yu Gothic UI' 'Segoe UI' Tahoma 'ＭＳ ゴシック' 'ＭＳ Ｐゴシック' 'メイリオ'; do
    wine reg add "$windows_nt\\FontSubstitutes" /v "$face" /t REG_SZ /d "$font" /f \
        </dev/null >/dev/null 2>&1
done
for face in Tahoma 'Segoe UI' 'Microsoft Sans Serif'; do
    wine reg add "$windows_nt\\FontLink\\SystemLink" /v "$face" /t REG_MULTI_SZ \
        /d "NotoSansCJK-Regular.ttc,$font" /f </dev/null >/dev/null 2>&1
done

status=0
"$@" || status=$?
exit $status
