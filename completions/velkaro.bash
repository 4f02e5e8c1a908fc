# bash completion for velkaro: commands, options, and file names by what
# each argument takes (overlay and pilot files, patches), in any case.

# _velkaro_files EXT...: directories, and files ending in .EXT in any case.
_velkaro_files() {
    local cur=$1 f saved
    shift
    compopt -o filenames 2>/dev/null
    saved=$(shopt -p nocasematch)
    shopt -s nocasematch
    local IFS=$'\n'
    for f in $(compgen -f -- "$cur"); do
        if [[ -d $f ]]; then
            COMPREPLY+=("$f")
        else
            local ext
            for ext in "$@"; do
                if [[ $f == *."$ext" ]]; then
                    COMPREPLY+=("$f")
                    break
                fi
            done
        fi
    done
    eval "$saved"
}

_velkaro() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
    local command="" position=0 i word
    COMPREPLY=()
    # The command, and how many of its arguments come before this word.
    for ((i = 1; i < COMP_CWORD; i++)); do
        word=${COMP_WORDS[i]}
        if [[ -z $command ]]; then
            case $word in dump | diff | apply | craft | schema) command=$word ;; esac
        else
            case $word in
                --output | --revert-patch | --mod-name | --release) ((i++)) ;;
                -*) ;;
                *) ((position++)) ;;
            esac
        fi
    done

    case $prev in
        --output) _velkaro_files "$cur" ovl plt; return 0 ;;
        --revert-patch) _velkaro_files "$cur" toml json; return 0 ;;
        --release) COMPREPLY=($(compgen -W "1.0 1.1 1.1a 1.2" -- "$cur")); return 0 ;;
        --mod-name) return 0 ;;
    esac
    local options
    case $command in
        "") options="--help --version" ;;
        dump) options="--json --help" ;;
        diff) options="--patch --json --mod-name --ips --bps --help" ;;
        apply) options="--output --dry-run --verbose --revert-patch --skip-missing --last-wins
            --json --help" ;;
        craft) options="--release --help" ;;
        schema) options="--json --help" ;;
    esac
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        return 0
    fi
    case $command/$position in
        # The first word: a command, or a file the editor starts with.
        /*)
            ((COMP_CWORD == 1)) || return 0
            COMPREPLY=($(compgen -W "dump diff apply craft schema" -- "$cur"))
            _velkaro_files "$cur" ovl plt
            ;;
        dump/0 | diff/0 | diff/1 | apply/0) _velkaro_files "$cur" ovl plt ;;
        apply/*) _velkaro_files "$cur" toml json ips bps ;;
        craft/0) _velkaro_files "$cur" ovl ;;
    esac
    return 0
}
complete -F _velkaro velkaro
