#!/bin/sh
# Screenshots of the main window with five-digit counters and the progress, the viewer and its
# tooltip, the list of moves "結果一覧", and the two message boxes, under openbox on a virtual
# display, in the language the environment asks for (LC_ALL=en_US.UTF-8 for English).
#   tests/desktop/qt/app/window_screenshots.sh BUILD_FOLDER OUTPUT_FOLDER
# Needs Xvfb, openbox, xdotool and ImageMagick's import.
set -eu

build=$(cd "$1" && pwd)
output=$(mkdir -p "$2" && cd "$2" && pwd)
work=$(mktemp -d /tmp/varnock-screens-XXXXXX)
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

Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
server=$!
while [ ! -s "$work/display" ]; do sleep 0.2; done
export DISPLAY=":$(cat "$work/display")"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
openbox >/dev/null 2>&1 &
manager=$!
sleep 1

photos="$work/photos"
mkdir -p "$photos/2019/Paris, 2019" "$photos/backup/phone/DCIM/Camera/a folder whose name is far too long for its column"
"$build/tests/desktop/qt/app/screenshot_scene" "$photos/2019/Paris, 2019" \
    "$photos/backup/phone/DCIM/Camera/a folder whose name is far too long for its column" &
program=$!
main=$(xdotool search --sync --onlyvisible --name '^Varnock$' | head -n 1)
viewer=$(xdotool search --sync --onlyvisible --name '^(画像表示|Picture view)$' | head -n 1)
results=$(xdotool search --sync --onlyvisible --name '^(結果一覧|Results)$' | head -n 1)
xdotool windowmove "$main" 0 0
xdotool windowmove "$viewer" 380 450
xdotool windowactivate --sync "$results"
sleep 1
import -window root "$output/results-window.png"
# By the file that stays.
xdotool key --window "$results" alt+g
sleep 1
import -window root "$output/results-grouped.png"
# Closing it only hides it.
xdotool windowclose "$results"
sleep 1
import -window root "$output/main-window-and-viewer.png"

# The viewer's tooltip on its left half.
xdotool mousemove --window "$viewer" 150 100
sleep 2
import -window root "$output/viewer-tooltip.png"

# The second folder row's tooltip.
xdotool mousemove --window "$main" 300 50
sleep 2
import -window root "$output/folder-tooltip.png"

# "終了" while the job runs, then "バージョン情報": the last two buttons of the bottom row.
eval "$(xdotool getwindowgeometry --shell "$main")"
button_y=$((HEIGHT - 24 - 13))
xdotool mousemove --window "$main" $((WIDTH * 9 / 14)) "$button_y" click 1
sleep 1
import -window root "$output/busy-message.png"
xdotool key Return
sleep 0.5
xdotool mousemove --window "$main" $((WIDTH * 13 / 14)) "$button_y" click 1
sleep 1
import -window root "$output/about-box.png"
xdotool key Return
echo "screenshots in $output"
