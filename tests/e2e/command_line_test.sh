#!/usr/bin/env bash
# --help and --version print and exit 0; an unknown option, command or
# argument is a usage error (2) that names it on stderr; one argument that
# is no command or option is a file for the editor. Standard output
# that cannot be written, standard input closed and a file-size limit each
# end a command with status 2 and their cause, the file as it was; a closed
# pipe ends it by SIGPIPE; a patch may come from a pipe or a FIFO.
set -euo pipefail
velkaro="$1"
gen="$2"
fail() { echo "FAIL: $*" >&2; exit 1; }

out="$("$velkaro" --version)" || fail "--version exited $?"
# The exact version and its git description: version_test.sh.
[[ "$out" =~ ^velkaro\ [0-9]+\.[0-9]+\.[0-9]+(\ \(.+\))?$ ]] || fail "--version printed '$out'"

out="$("$velkaro" --help)" || fail "--help exited $?"
grep -q '^Usage: velkaro' <<<"$out" || fail "--help printed no usage line"
for cmd in dump diff apply craft schema; do
    out="$("$velkaro" "$cmd" --help)" || fail "$cmd --help exited $?"
    grep -q "^Usage: velkaro $cmd" <<<"$out" || fail "$cmd --help printed '$out'"
done

for args in "--bogus" "-x" "dump --bogus x.ovl" "dump x.ovl --bogus"; do
    set +e
    # shellcheck disable=SC2086
    out="$("$velkaro" $args 2>/dev/null)"
    # shellcheck disable=SC2086
    err="$("$velkaro" $args 2>&1 >/dev/null)"
    status=$?
    set -e
    [[ $status -eq 2 ]] || fail "'$args' exited $status, expected 2"
    [[ -z "$out" ]] || fail "'$args' printed '$out' on stdout"
    bad="${args% x.ovl}"
    bad="${bad##* }"
    [[ "$(head -1 <<<"$err")" == "velkaro: "*"$bad" ]] || fail "'$args' printed '$err'"
done

# Without a terminal the program says so instead of drawing.
set +e
err="$("$velkaro" </dev/null 2>&1 >/dev/null)"
status=$?
set -e
[[ $status -ne 0 && "$err" == velkaro:* ]] || fail "no terminal: exit $status, '$err'"
set +e
err="$("$velkaro" file.ovl </dev/null 2>&1 >/dev/null)"
status=$?
set -e
[[ $status -eq 1 && "$err" == *"must be a terminal"* ]] || fail "'file.ovl' is not the editor's: exit $status, '$err'"
work="$(mktemp -d "${TMPDIR:-/tmp}/velkaro-cli.XXXXXX")"
trap 'rm -rf "$work"' EXIT
cd "$work"
"$gen" overlay 1.2 XW.OVL --seed 3 >/dev/null
cp XW.OVL ORIG.OVL
"$gen" overlay 1.0 XW10.OVL --seed 4 >/dev/null
printf '[craft."X-Wing"]\nhull = 321\n' >hull.toml
mkfifo hull.fifo go.fifo
# A pipe whose reader has gone before the program writes: the reader closes
# its end, then lets the writer start.
closed_pipe() { { read -r _ <go.fifo; "$@"; } | { exec 0<&-; echo >go.fifo; }; }

# status | how stderr begins | command; "changed" after the status: the
# command writes the patch (else the file keeps its bytes).
cases=(
    "2||standard output: No space left on device|dump XW.OVL >/dev/full"
    "2||standard output: Bad file descriptor|dump --json XW.OVL >&-"
    "2||standard output: No space left on device|diff --patch ORIG.OVL XW10.OVL >/dev/full"
    "2||standard output: No space left on device|--help >/dev/full"
    "2||standard input: Bad file descriptor|apply XW.OVL - <&-"
    "2||--output: the name of the new file is empty|apply --output '' XW.OVL hull.toml"
    "2||File too large. Nothing was changed in the file.|sh -c 'ulimit -f 100 && exec \"\$0\" apply XW.OVL hull.toml' \"\$velkaro\""
    "2||File too large. No file was changed.|sh -c 'ulimit -f 100 && exec \"\$0\" apply --output NEW.OVL XW.OVL hull.toml' \"\$velkaro\""
    "0|changed||apply XW.OVL <(cat hull.toml)"
    "0|changed||apply XW.OVL /dev/stdin <hull.toml"
    "0|changed||cat hull.toml | \"\$velkaro\" apply XW.OVL /dev/stdin"
    "0|changed||apply XW.OVL hull.fifo & cat hull.toml >hull.fifo; wait \$!"
)
for row in "${cases[@]}"; do
    IFS='|' read -r want effect message command <<<"$row"
    cp ORIG.OVL XW.OVL
    set +e
    # A command that starts with velkaro's own words runs velkaro.
    case "$command" in
        sh\ *|cat\ *) err="$(eval "$command" 2>&1 >/dev/null)" ;;
        *) err="$(eval "\"\$velkaro\" $command" 2>&1 >/dev/null)" ;;
    esac
    status=$?
    set -e
    [[ $status -eq $want ]] || fail "'$command' exited $status, expected $want: $err"
    [[ "$err" == "velkaro: "*"$message"* ]] || [[ -z "$message" && -z "$err" ]] ||
        fail "'$command' printed '$err'"
    if [[ $effect == changed ]]; then
        [[ "$("$velkaro" diff ORIG.OVL XW.OVL)" == "X-Wing.hull: "*" -> 321" ]] ||
            fail "'$command' did not write the patch"
    else
        cmp -s XW.OVL ORIG.OVL || fail "'$command' changed XW.OVL"
    fi
    [[ ! -e NEW.OVL ]] || fail "'$command' left NEW.OVL"
done

set +e
closed_pipe "$velkaro" dump XW.OVL
status=${PIPESTATUS[0]}
set -e
[[ $status -eq 141 ]] || fail "dump into a closed pipe exited $status, expected 141 (SIGPIPE)"
echo "PASS"
