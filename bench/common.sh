# Helpers shared by the benchmark scripts; sourced, not run.

# Messages name the script that sourced this file.
fail() {
    echo "${0##*/}: $*" >&2
    exit 1
}
note() { echo "${0##*/}: $*" >&2; }

# Reads every file below a folder, so that the runs after find it in the page cache.
warm_cache() { find "$1" -type f -print0 | xargs -0 cat >/dev/null; }

# From `varnock-cli catalog` output on standard input, the paths whose pixel size another file
# shares, sorted: the only files a pixel comparison decodes.
size_colliding_paths() {
    awk -F '\t' 'NF == 3 { key = $1 "x" $2; count[key]++; path[NR] = $3; size[NR] = key }
                 END { for (i in path) if (count[size[i]] > 1) print path[i] }' |
        LC_ALL=C sort
}

# Installs Debian packages, reading the package lists first where a fresh machine has none.
apt_install() {
    export DEBIAN_FRONTEND=noninteractive
    apt-get install -y -q "$@" >&2 || { apt-get update -q >&2 && apt-get install -y -q "$@" >&2; }
}
