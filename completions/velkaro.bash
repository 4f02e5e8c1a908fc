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
            case $word in dump | diff | apply) command=$word ;; esac
        elif [[ $word == --output ]]; then
            ((i++))
        elif [[ $word != -* ]]; then
            ((position++))
        fi
    done

    local options
    case $command in
        "") options="--help --version" ;;
        dump) options="--json --help" ;;
        diff) options="--patch --json --help" ;;
        apply) options="--output --dry-run --help" ;;
    esac
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        return 0
    fi
    if [[ $command == apply && $prev == --output ]]; then
        _velkaro_files "$cur" ovl plt
        return 0
    fi
    case $command/$position in
        /*) COMPREPLY=($(compgen -W "dump diff apply" -- "$cur")) ;;
        dump/0 | diff/0 | diff/1 | apply/0) _velkaro_files "$cur" ovl plt ;;
        apply/1) _velkaro_files "$cur" toml json ;;
    esac
    return 0
}
complete -F _velkaro velkaro
