#!/bin/sh
# The viewer belongs to the main window under a real window manager: it is transient for it,
# appears without taking the keyboard from it, and stays above it when the main window is clicked.
#   tests/desktop/qt/app/transient_viewer_test.sh VARNOCK_PROGRAM [VIEWER_TITLE]
# VIEWER_TITLE is the viewer's title in the language of the locale the test runs under.
# Needs Xvfb, openbox, xdotool and xprop; exits 77 (skipped) when they are missing or the virtual
# display does not start.
set -eu

program_file=$1
viewer_title=${2:-画像表示}
skip=77
for tool in Xvfb openbox xdotool xprop; do
    command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit $skip; }
done

work=$(mktemp -d /tmp/varnock-transient-XXXXXX)
server=""
manager=""
program=""
finish() {
    [ -n "$program" ] && kill "$program" 2>/dev/null || true
    [ -n "$manager" ] && kill "$manager" 2>/dev/null || true
    [ -n "$server" ] && kill "$server" 2>/dev/null || true
    rm -rf "$work"
}
trap finish EXIT

fail() {
    echo "FAIL: $*"
    exit 1
}

# The server picks a free display and writes its number once it accepts clients.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
server=$!
for attempt in 1 2 3 4 5 6 7 8 9 10; do
    [ -s "$work/display" ] && break
    sleep 0.5
done
[ -s "$work/display" ] || { echo "skipped: Xvfb did not start"; exit $skip; }
export DISPLAY=":$(cat "$work/display")"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

openbox >/dev/null 2>&1 &
manager=$!
for attempt in 1 2 3 4 5 6 7 8 9 10; do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.5
done

mkdir -p "$work/photos"
"$program_file" "$work/photos" >/dev/null 2>&1 &
program=$!
main=$(timeout 20 xdotool search --sync --onlyvisible --name '^Varnock$' | head -n 1)
[ -n "$main" ] || fail "the main window did not appear"
sleep 1

# "ポップアップ", the sixth of the seven buttons in the bottom row of controls.
eval "$(xdotool getwindowgeometry --shell "$main")"
status_height=24
xdotool mousemove --window "$main" $((WIDTH * 11 / 14)) $((HEIGHT - status_height - 13)) click 1
viewer=$(timeout 10 xdotool search --sync --onlyvisible --name "^$viewer_title\$" | head -n 1)
[ -n "$viewer" ] || fail "ポップアップ did not show the viewer titled $viewer_title"
sleep 1

owner=$(xprop -id "$viewer" WM_TRANSIENT_FOR | sed -n 's/.*window id # //p')
[ -n "$owner" ] && [ $((owner)) -eq "$main" ] ||
    fail "the viewer is not transient for the main window (WM_TRANSIENT_FOR: ${owner:-none})"

active=$(xdotool getactivewindow)
[ "$active" -eq "$main" ] || fail "showing the viewer took the keyboard from the main window"

# The position of a client (a decimal id) in the stacking order, bottom first.
stacking_position() {
    position=0
    for id in $(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //' | tr ',' ' '); do
        position=$((position + 1))
        [ $((id)) -eq "$1" ] && echo "$position"
    done
    return 0
}

# A click into the first list of the main window.
xdotool mousemove --window "$main" 100 40 click 1
sleep 1
main_position=$(stacking_position "$main")
viewer_position=$(stacking_position "$viewer")
[ -n "$main_position" ] && [ -n "$viewer_position" ] || fail "a window is missing from the stack"
[ "$viewer_position" -gt "$main_position" ] ||
    fail "clicking the main window buried the viewer (stack positions $viewer_position, $main_position)"
echo "the viewer is transient for the main window and stays above it"
