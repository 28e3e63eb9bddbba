#!/usr/bin/env bash
# Fails, naming each offending line, when a file of src/ includes a platform's own header outside
# that platform's folder: POSIX calls belong in src/platform/posix/ (and the freedesktop.org code,
# which is POSIX too), GIO and GLib in src/platform/freedesktop/, libintl in src/platform/posix/,
# Win32 in src/platform/windows/ (and the Win32 desktop program); and a platform folder's own headers are included from nowhere
# outside src/platform/.
set -euo pipefail
cd "$(dirname "$0")/.."

posix='unistd\.h|fcntl\.h|dirent\.h|sys/[a-z_/]+\.h|pwd\.h|grp\.h|mntent\.h|poll\.h|termios\.h|spawn\.h|dlfcn\.h|libgen\.h|fnmatch\.h|glob\.h'
gio='gio/[a-z_/-]+\.h|glib\.h|glib/[a-z_/-]+\.h|glib-object\.h|gobject/[a-z_/-]+\.h'
intl='libintl\.h'
win32='windows\.h|winbase\.h|winnt\.h|winerror\.h|fileapi\.h|handleapi\.h|processenv\.h|shlobj\.h|shlobj_core\.h|shobjidl\.h|shobjidl_core\.h|shellapi\.h|shlwapi\.h|objbase\.h|combaseapi\.h|knownfolders\.h|propvarutil\.h|sddl\.h|aclapi\.h|winioctl\.h|io\.h|direct\.h|wincon\.h'

# check NAME PATTERN ALLOWED_FOLDER...
found=0
check() {
    local name=$1 pattern=$2
    shift 2
    local allowed=("$@") file line
    while IFS= read -r line; do
        file=${line%%:*}
        local inside=0 folder
        for folder in "${allowed[@]}"; do
            [[ $file == "$folder"/* ]] && inside=1
        done
        if ((!inside)); then
            echo "$name header outside ${allowed[*]}: $line"
            found=1
        fi
    done < <(grep -rniE "^[[:space:]]*#[[:space:]]*include[[:space:]]*<($pattern)>" src || true)
}

# The Microsoft C runtime has some of the same names (fcntl.h, sys/stat.h) for the Win32 code, and
# errno is the C library's own way of telling a failure, which the platform layer turns into
# failures with their reasons before anything above it sees them.
check POSIX "$posix" src/platform/posix src/platform/freedesktop src/platform/windows
check errno 'errno\.h|cerrno' src/platform
check GIO "$gio" src/platform/freedesktop
check libintl "$intl" src/platform/posix
check Win32 "$win32" src/platform/windows src/desktop/win32

# A platform's own headers serve its folder and the platform layer, nothing above it but the
# Win32 desktop program, which is Windows' own too.
while IFS= read -r line; do
    echo "platform folder's header outside src/platform: $line"
    found=1
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"platform/(posix|freedesktop|windows)/' src |
    grep -v '^src/platform/' | grep -v '^src/desktop/win32/[^:]*:[0-9]*:#include "platform/windows/' || true)
exit "$found"
