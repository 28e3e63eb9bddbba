# Sourced by the setup scripts.

# install_missing_packages PACKAGE...: installs those of the Debian packages not yet installed.
install_missing_packages() {
    local missing=() package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return
    echo "Installing: ${missing[*]}"
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing packages need root: sudo apt-get install ${missing[*]}" >&2
        exit 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# generate_missing_locales "NAME CHARSET"...: generates those of the locales not yet there.
generate_missing_locales() {
    local missing=() entry name
    for entry in "$@"; do
        name=${entry%% *}
        if ! locale -a 2>/dev/null | grep -qix "${name/UTF-8/utf8}"; then
            missing+=("$entry")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing locales need root: ${missing[*]} in /etc/locale.gen, then locale-gen" >&2
        exit 1
    fi
    for entry in "${missing[@]}"; do
        grep -qxF "$entry" /etc/locale.gen || echo "$entry" >> /etc/locale.gen
    done
    locale-gen >/dev/null
}
