#!/usr/bin/env bash
# Usage: completion_test.sh bash|zsh|fish VELKARO COMPLETIONS_DIR
# Runs the completion script of one shell in that shell, as the shell runs it
# on Tab, and checks the candidates for a table of command lines: commands,
# options, and the file names each argument takes (in any case, directories
# always). Then checks that it offers every command and option `velkaro
# --help` lists, so that a new option cannot be left out of it.
set -euo pipefail
shell="$1"
velkaro="$2"
scripts="$(cd "$3" && pwd)"
fail() { echo "FAIL ($shell): $*" >&2; exit 1; }

work="$(mktemp -d "${TMPDIR:-/tmp}/velkaro-completion.XXXXXX")"
trap 'rm -rf -- "$work"' EXIT
cd "$work"
mkdir Mods
touch XW12.OVL tour.plt Pilot.PlT Mod.TOML mod.json bytes.IPS more.bps notes.txt xw12.ovl.bak \
    Mods/inner.ovl

# candidates LINE: one candidate a line, sorted, without descriptions, the
# slash after a directory or the directories before a name (zsh leaves those
# out of its matches).
candidates() {
    case $shell in
        bash) bash_candidates "$1" ;;
        zsh) zsh_candidates "$1" ;;
        fish) fish -N -c "source '$scripts/velkaro.fish'; complete -C '$1'" | cut -f1 ;;
    esac | sed 's:/$::; s:.*/::' | LC_ALL=C sort -u
}

# As bash does on Tab: the words of the line, the last one being completed.
bash_candidates() {
    bash --norc --noprofile -c '
        source "$1"
        read -r -a COMP_WORDS <<<"$2"
        [[ $2 == *" " ]] && COMP_WORDS+=("")
        COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
        COMP_LINE=$2
        COMP_POINT=${#2}
        _velkaro velkaro "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
        printf "%s\n" "${COMPREPLY[@]}"' _ "$scripts/velkaro.bash" "$1"
}

# An interactive zsh in a pseudo-terminal, with compinit and the script on
# its fpath, is typed the line and a Tab; compadd notes each match in a file.
# Each setup line waits for the prompt: input typed before it is dropped.
zsh_candidates() {
    local log="$work/zsh-matches"
    : >"$log"
    zsh -f -c "$(cat <<'ZSH'
        zmodload zsh/zpty
        zpty shell zsh -f -i
        zpty -w shell "PS1=READ'Y> '; fpath=($1 \$fpath); autoload -Uz compinit; compinit -u -D"
        zpty -r -m shell out "*READY> "
        zpty -w shell "compadd() {
            if [[ \" \$* \" == *\\ -[OAD]\\ * ]]; then builtin compadd \"\$@\"; return; fi
            local -a hits; builtin compadd -A hits \"\$@\"; print -rl -- \$hits >>$2
            builtin compadd \"\$@\"; }"
        zpty -r -m shell out "*READY> "
        zpty -w -n shell "$3"$'\t'
        zpty -w shell $'\C-e\C-u'"print DO''NE"
        zpty -r -m shell out "*DONE*"
        zpty -d shell
ZSH
)" _ "$scripts" "$log" "$1" >/dev/null
    cat "$log"
}

# expect LINE CANDIDATE...: exactly these candidates.
expect() {
    local line="$1"
    shift
    local got want
    got="$(candidates "$line")"
    want="$(printf '%s\n' "$@" | LC_ALL=C sort -u)"
    [[ "$got" == "$want" ]] || fail "'$line' offered [${got//$'\n'/ }], expected [${want//$'\n'/ }]"
}

# The overlay and pilot files in any case, and directories; nothing else.
game=(Mods Pilot.PlT XW12.OVL tour.plt)
patches=(Mod.TOML Mods bytes.IPS mod.json more.bps)
# The first word: a command, or a file for the editor.
expect "velkaro " apply craft diff dump schema "${game[@]}"
expect "velkaro d" diff dump
expect "velkaro X" XW12.OVL
expect "velkaro XW12.OVL "
expect "velkaro dump " "${game[@]}"
expect "velkaro dump X" XW12.OVL
expect "velkaro dump Mods/" inner.ovl
expect "velkaro diff XW12.OVL " "${game[@]}"
expect "velkaro diff --patch XW12.OVL " "${game[@]}"
expect "velkaro apply " "${game[@]}"
expect "velkaro apply XW12.OVL " "${patches[@]}"
expect "velkaro apply XW12.OVL Mod.TOML " "${patches[@]}"
expect "velkaro apply --dry-run XW12.OVL " "${patches[@]}"
expect "velkaro apply --output " "${game[@]}"
expect "velkaro apply --output NEW.OVL XW12.OVL " "${patches[@]}"
expect "velkaro apply --revert-patch " Mod.TOML Mods mod.json
expect "velkaro apply --revert-patch R.toml XW12.OVL " "${patches[@]}"
expect "velkaro apply --d" --dry-run
expect "velkaro diff --p" --patch
expect "velkaro craft " Mods XW12.OVL
expect "velkaro craft --release " 1.0 1.1 1.1a 1.2

# Every command and long option the program lists, offered where it belongs.
# long_options HELP: the long options of a --help text.
long_options() { grep -oE '(^|[ ,])--[a-z][a-z-]*' <<<"$1" | sed 's/^[ ,]//' | sort -u; }
top_help="$("$velkaro" --help)"
commands="$(sed -n '/^Subcommands:/,/^$/p' <<<"$top_help" | awk 'NR > 1 && NF { print $1 }')"
[[ -n "$commands" ]] || fail "no commands in velkaro --help"
offered="$(candidates "velkaro ")"
for c in $commands; do grep -qx -- "$c" <<<"$offered" || fail "command $c is not offered"; done
offered="$(candidates "velkaro --")"
for o in $(long_options "$top_help"); do
    grep -qx -- "$o" <<<"$offered" || fail "option $o is not offered"
done
for c in $commands; do
    offered="$(candidates "velkaro $c --")"
    for o in $(long_options "$("$velkaro" "$c" --help)"); do
        grep -qx -- "$o" <<<"$offered" || fail "option $o of $c is not offered"
    done
done
echo "PASS"
