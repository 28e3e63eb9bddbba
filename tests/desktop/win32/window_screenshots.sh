#!/bin/sh
# Screenshots of Varnock.exe under Wine: the main window, the lists' context menu, the viewer
# with a pair, "結果一覧" and the About box, in the language LC_ALL asks for (ja_JP.UTF-8 or
# en_US.UTF-8), on a display of their own (tests/desktop/win32/run_under_wine_display.sh).
#   tests/desktop/win32/window_screenshots.sh WINDOWS_BUILD_FOLDER OUTPUT_FOLDER
# Needs Xvfb, openbox, xdotool, ImageMagick's import and convert, wine and fonts-noto-cjk.
set -eu

if [ -z "${VARNOCK_SCREENSHOTS_ON_DISPLAY:-}" ]; then
    export VARNOCK_SCREENSHOTS_ON_DISPLAY=1
    exec "$(dirname "$0")/run_under_wine_display.sh" "$0" "$@"
fi

build=$(cd "$1" && pwd)
output=$(mkdir -p "$2" && cd "$2" && pwd)
language=$(echo "${LC_ALL:-en_US.UTF-8}" | cut -c1-2)
photos=$(mktemp -d /tmp/varnock-win32-screens-XXXXXX)
trap 'rm -rf "$photos"' EXIT
mkdir -p "$photos/2019 Paris"
# A picture and its copy, older, which "古い方削除" moves.
convert -size 640x480 plasma:fractal -seed 7 "$photos/2019 Paris/IMG_0001.jpg"
cp "$photos/2019 Paris/IMG_0001.jpg" "$photos/2019 Paris/IMG_0001 (2).jpg"
touch -d 2019-06-01 "$photos/2019 Paris/IMG_0001 (2).jpg"

wine "$build/src/desktop/win32/Varnock.exe" "Z:$(echo "$photos/2019 Paris" | tr / '\\')" \
    >/dev/null 2>&1 &
main=$(xdotool search --sync --onlyvisible --name '^Varnock$' | head -n 1)
# Below the top edge, so that the title bar shows too.
xdotool windowmove "$main" 8 32
sleep 2
import -window root "$output/main-window-$language.png"

# The context menu of list A, at its first row.
xdotool mousemove --window "$main" 200 40 click 3
sleep 1.5
import -window root "$output/context-menu-$language.png"
xdotool key Escape
# A click beside the menu closes it too, should the key have gone elsewhere.
xdotool mousemove --window "$main" 400 360 click 1
sleep 1

# "開始", the third of the eight buttons of the bottom row.
xdotool mousemove --window "$main" 276 332 click 1
results=$(xdotool search --sync --onlyvisible --name '^(結果一覧|Results)$' | head -n 1)
viewer=$(xdotool search --sync --onlyvisible --name '^(画像表示|Picture view)$' | head -n 1)
xdotool windowmove "$results" 8 460
xdotool windowmove "$viewer" 620 40
sleep 1.5
import -window root "$output/viewer-and-results-$language.png"

# "バージョン情報", the last button.
xdotool windowactivate --sync "$main"
xdotool mousemove --window "$main" 830 332 click 1
sleep 1.5
import -window root "$output/about-$language.png"
xdotool key Return
sleep 0.5
xdotool windowclose "$main"
sleep 1
