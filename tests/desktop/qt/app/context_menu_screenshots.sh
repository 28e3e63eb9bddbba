#!/bin/sh
# Shows the folder lists' context menu on a virtual display and saves screenshots of it.
#   tests/desktop/qt/app/context_menu_screenshots.sh BUILD_FOLDER OUTPUT_FOLDER [DISPLAY_NUMBER]
# Needs Xvfb, xdotool, xmessage and ImageMagick's import. The program runs from a copy beside
# five stand-in companion tools, on a desktop of its own whose one folder application is a
# stand-in too; each stand-in shows what it was started with in a small xmessage window.
set -eu

build=$(cd "$1" && pwd)
output=$(mkdir -p "$2" && cd "$2" && pwd)
display=":${3:-93}"
work=$(mktemp -d /tmp/varnock-screens-XXXXXX)
server=""
program=""

finish() {
    [ -n "$program" ] && kill "$program" 2>/dev/null || true
    [ -n "$server" ] && kill "$server" 2>/dev/null || true
    rm -rf "$work"
}
trap finish EXIT

folder="$work/photos/2012 summer"
mkdir -p "$work/bin" "$work/data/applications" "$work/config" "$folder"
# Enough empty subfolders to keep the job that trashes them busy for a few seconds.
(cd "$folder" && seq -f 'empty-%04g' 1 3000 | xargs mkdir)
cp "$build/src/desktop/qt/app/varnock" "$work/bin/varnock"
cat >"$work/bin/files" <<'STAND_IN'
#!/bin/sh
# Shows the name it was started as and each of its arguments on a line of its own.
exec xmessage -geometry +500+250 "$(basename "$0"; printf '[%s]\n' "$@")"
STAND_IN
chmod +x "$work/bin/files"
for tool in Zumbrel Pexilo Torvane Mislow Quadrel; do
    cp "$work/bin/files" "$work/bin/$tool"
done
printf '[Desktop Entry]\nType=Application\nName=Files\nExec=%s %%f\nMimeType=inode/directory;\n' \
    "$work/bin/files" >"$work/data/applications/stand-in-files.desktop"
printf '[MIME Cache]\ninode/directory=stand-in-files.desktop;\n' \
    >"$work/data/applications/mimeinfo.cache"
printf '[Default Applications]\ninode/directory=stand-in-files.desktop\n' \
    >"$work/config/mimeapps.list"

Xvfb "$display" -screen 0 1280x800x24 >/dev/null 2>&1 &
server=$!
sleep 1
export DISPLAY="$display" XDG_DATA_HOME="$work/data" XDG_DATA_DIRS="$work/none" \
    XDG_CONFIG_HOME="$work/config" XDG_CONFIG_DIRS="$work/none"
"$work/bin/varnock" "$folder/" &
program=$!
window=$(xdotool search --sync --onlyvisible --name '^Varnock$' | head -n 1)
xdotool windowmove "$window" 0 0
sleep 1

# The first row of list A, then an empty spot of list B.
xdotool mousemove 120 32 click 3
sleep 1
import -window root "$output/menu-list-a.png"
xdotool key Escape
xdotool mousemove 120 220 click 3
sleep 1
import -window root "$output/menu-list-b.png"
xdotool key Escape

# "コンテキストメニュー": the folder's own menu, at the pointer.
xdotool mousemove 120 32 click 3
sleep 1
for step in 1 2 3 4 5 6 7 8 9 10; do xdotool key Down; done
xdotool key Return
sleep 1
import -window root "$output/folder-menu.png"
xdotool key Down Return
sleep 1
import -window root "$output/opened-with-files.png"

# "Zumbrel開く" starts the stand-in tool with the folder and 1.
xdotool mousemove 400 400 click 1
xdotool mousemove 120 32 click 3
sleep 1
for step in 1 2 3 4 5 6 7 8 9 10 11; do xdotool key Down; done
xdotool key Return
sleep 1
import -window root "$output/zumbrel-started.png"

# "空サブフォルダ削除", and the menu again while that job runs.
xdotool mousemove 400 400 click 1
xdotool mousemove 120 32 click 3
sleep 1
for step in 1 2 3 4 5 6 7 8 9; do xdotool key Down; done
xdotool key Return
sleep 0.3
xdotool mousemove 120 32 click 3
sleep 0.5
import -window root "$output/menu-while-busy.png"
xdotool key Escape
sleep 8
import -window root "$output/after-the-job.png"
echo "screenshots in $output"
