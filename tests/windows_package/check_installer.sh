#!/usr/bin/env bash
# Installs Varnock for Windows silently into a Wine prefix of its own, checks that the install
# folder holds the portable zip's files and the uninstaller, the uninstall entry of the user's
# installed programs and the Start-menu entry, runs the installed programs, uninstalls silently
# through the entry's own command and checks that nothing is left behind; then installs into a
# folder that holds a file of the user's, which uninstalling leaves alone.
# Usage: check_installer.sh INSTALLER ZIP VERSION
set -euo pipefail
installer=$(realpath "$1")
zip=$(realpath "$2")
version=$3
uninstall_key='HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Uninstall\Varnock'

work=$(mktemp -d /tmp/varnock-installer-XXXXXX)
export WINEPREFIX=$work/prefix
export WINEDEBUG=-all
# Wine's menu builder would write the Start-menu entry into the Linux user's menus.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config
finish() {
    wineserver -k 2>/dev/null || true
    rm -rf "$work"
}
trap finish EXIT

failed=0
fail() {
    echo "FAIL: $*" >&2
    failed=1
}

# windows_folder VARIABLE: the Linux path of a folder that a Windows variable names.
windows_folder() {
    winepath -u "$(wine cmd /c echo "%$1%" </dev/null | tr -d '\r')" 2>/dev/null
}

# registry_value NAME: a value of the uninstall entry, empty if there is none.
registry_value() {
    wine reg query "$uninstall_key" /v "$1" </dev/null 2>/dev/null | tr -d '\r' |
        sed -n "s/^ *$1 *REG_[A-Z_]* *//p"
}

wine wineboot </dev/null >/dev/null 2>&1
folder=$(windows_folder LOCALAPPDATA)/Programs/Varnock
start_menu=$(windows_folder APPDATA)/Microsoft/Windows/Start\ Menu/Programs

mkdir "$work/zip"
(cd "$work/zip" && unzip -q "$zip")
# What the installer and uninstaller did is looked at, not what Wine says they returned.
wine "$installer" /S </dev/null >/dev/null 2>&1 || true
wineserver -w

# names FOLDER: the names of what is in FOLDER, one a line.
names() {
    find "$1" -mindepth 1 -maxdepth 1 -printf '%f\n' | sort
}
expected=$( (names "$work/zip/Varnock"; echo "Uninstall Varnock.exe") | sort)
actual=$(names "$folder" 2>/dev/null) || fail "nothing installed in $folder"
[ "$actual" = "$expected" ] ||
    fail "installed: $(paste -sd '|' <<<"$actual"); expected: $(paste -sd '|' <<<"$expected")"
for file in "$work"/zip/Varnock/*; do
    cmp -s "$file" "$folder/${file##*/}" || fail "installed ${file##*/} is not the zip's"
done

[ "$(registry_value DisplayVersion)" = "$version" ] || fail "uninstall entry not for $version"
[ "$(registry_value DisplayName)" = Varnock ] || fail "uninstall entry without its name"
location=$(winepath -u "$(registry_value InstallLocation)" 2>/dev/null)
[ "$location" -ef "$folder" ] || fail "uninstall entry names the folder '$location'"
# The shortcut holds its target's path as a plain string too.
if [ -e "$folder/Varnock.exe" ] && ! strings "$start_menu/Varnock.lnk" 2>/dev/null |
    grep -qixF "$(registry_value InstallLocation)\\Varnock.exe"; then
    fail "no Start-menu entry for the installed Varnock.exe"
fi
if [ -n "$(find "$work/data" "$work/config" -type f 2>/dev/null)" ]; then
    fail "menu entries written for the Linux desktop: $(find "$work/data" "$work/config" -type f)"
fi

said=$(wine "$folder/varnock-cli.exe" --version </dev/null 2>&1 | tr -d '\r')
[ "$said" = "varnock $version" ] || fail "the installed varnock-cli.exe --version said '$said'"
# The installed desktop program shows its main window, on the display the tests have.
if [ -e "$folder/Varnock.exe" ] && [ -z "${DISPLAY:-}" ]; then
    echo "the installed Varnock.exe not started: no DISPLAY"
elif [ -e "$folder/Varnock.exe" ]; then
    wine "$folder/Varnock.exe" </dev/null >/dev/null 2>&1 &
    program=$!
    timeout 60 xdotool search --sync --onlyvisible --pid "$program" --name '^Varnock$' \
        >/dev/null 2>"$work/xdotool" ||
        fail "the installed Varnock.exe showed no window: $(cat "$work/xdotool")"
    wineserver -k
    wait "$program" || true
fi

uninstaller=$(registry_value UninstallString)
[ "$(registry_value QuietUninstallString)" = "$uninstaller /S" ] || fail "no quiet uninstall"
uninstaller=$(winepath -u "${uninstaller//\"/}" 2>/dev/null)
[ "$uninstaller" -ef "$folder/Uninstall Varnock.exe" ] || fail "uninstall runs '$uninstaller'"
# The uninstaller runs from a copy of itself in the temporary folder, so that it can remove
# itself: the command returns before it is done, and the server stays until its last process.
wine "$uninstaller" /S </dev/null >/dev/null 2>&1 || true
wineserver -w

[ ! -e "$folder" ] || fail "left in the install folder: $(names "$folder" | paste -sd '|')"
[ ! -e "$start_menu/Varnock.lnk" ] || fail "Start-menu entry left"
# reg writes its failure to find a key on standard output: the entry is looked for among the others.
if wine reg query "${uninstall_key%\\*}" </dev/null 2>/dev/null | tr -d '\r' |
    grep -qixF "$uninstall_key"; then
    fail "uninstall entry left"
fi

# Into a folder of the user's own, chosen with /D: uninstalling takes only what was installed.
own=$(windows_folder USERPROFILE)/Programs
mkdir -p "$own"
echo "the user's" >"$own/notes.txt"
wine "$installer" /S "/D=$(winepath -w "$own")" </dev/null >/dev/null 2>&1 || true
wineserver -w
[ -f "$own/varnock-cli.exe" ] || fail "nothing installed in the folder chosen with /D"
wine "$own/Uninstall Varnock.exe" /S </dev/null >/dev/null 2>&1 || true
wineserver -w
[ "$(names "$own")" = notes.txt ] ||
    fail "the chosen folder holds after uninstalling: $(names "$own" | paste -sd '|')"

[ $failed -eq 0 ] && echo "installed, run and removed: $(paste -sd '|' <<<"$expected")"
exit $failed
