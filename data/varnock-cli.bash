# bash completion for varnock-cli                          -*- shell-script -*-

_varnock_cli() {
    local cur prev words cword split
    _init_completion -s || return

    # The command is the first word that is not an option; the values of options follow it.
    local command= i
    for ((i = 1; i < cword; i++)); do
        if [[ ${words[i]} != -* ]]; then
            command=${words[i]}
            break
        fi
    done
    if [[ -z $command ]]; then
        [[ $prev == --@(help|version) ]] && return
        COMPREPLY=($(compgen -W 'catalog find restore empty-subfolders created-oldest
            modified-newest --help --version' -- "$cur"))
        return
    fi

    case $prev in
        --a | --b | -a | -b)
            _filedir -d
            return
            ;;
        --tolerance | -t)
            COMPREPLY=($(compgen -W '32 64 96' -- "$cur"))
            return
            ;;
        --inside-a | --inside-b)
            COMPREPLY=($(compgen -W 'older newer smaller none' -- "$cur"))
            return
            ;;
        --between)
            COMPREPLY=($(compgen -W 'a b smaller none' -- "$cur"))
            return
            ;;
        --format)
            COMPREPLY=($(compgen -W 'text json csv' -- "$cur"))
            return
            ;;
        --threads | --since | --exclude)
            return
            ;;
    esac
    $split && return

    local options
    case $command in
        catalog) options='--json --quiet' ;;
        find)
            options='--a --b --tolerance --inside-a --inside-b --between --exclude --threads
                --plain --groups --verbose --json --quiet --format --dry-run --delete'
            ;;
        restore) options='--since --json --quiet --apply' ;;
        empty-subfolders) options='--json --quiet --delete' ;;
        created-oldest | modified-newest) options='--json --quiet --apply' ;;
        *) return ;;
    esac
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$options --help" -- "$cur"))
        return
    fi
    _filedir -d
} &&
    complete -F _varnock_cli varnock-cli

# ex: filetype=sh
