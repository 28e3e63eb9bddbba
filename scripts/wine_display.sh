# Sourced by the scripts that show Wine's windows: an Xvfb display of its own with openbox on it
# (without a window manager each window that closes costs Wine 2 s), as DISPLAY.
# start_wine_display; ...; stop_wine_display
start_wine_display() {
    local display_file
    display_file=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
    WINE_DISPLAY_XVFB=$!
    local tries=0
    while [ ! -s "$display_file" ] && [ "$tries" -lt 100 ]; do
        sleep 0.1
        tries=$((tries + 1))
    done
    DISPLAY=:$(head -n 1 "$display_file")
    export DISPLAY
    rm -f "$display_file"
    openbox >/dev/null 2>&1 &
    WINE_DISPLAY_OPENBOX=$!
}

stop_wine_display() {
    [ -n "${WINE_DISPLAY_OPENBOX:-}" ] && kill "$WINE_DISPLAY_OPENBOX" 2>/dev/null
    [ -n "${WINE_DISPLAY_XVFB:-}" ] && kill "$WINE_DISPLAY_XVFB" 2>/dev/null
    WINE_DISPLAY_OPENBOX=
    WINE_DISPLAY_XVFB=
}
