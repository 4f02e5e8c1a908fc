#!/usr/bin/env bash
# One version everywhere: `--version` (with the git description of a
# checkout), the man page's header, the About box, and major and minor in the
# main window's caption. The build gives the version it was made with.
set -euo pipefail
velkaro="$1"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib.sh"
version="${VELKARO_EXPECTED_VERSION:?the build sets it}"
man_page="${VELKARO_MAN_PAGE:?the build sets it}"
source_dir="${VELKARO_SOURCE_DIR:?the build sets it}"

out="$("$velkaro" --version)" || e2e_fail "--version exited $?"
if top="$(git -C "$source_dir" rev-parse --show-toplevel 2>/dev/null)" &&
    [[ "$(realpath "$top")" == "$(realpath "$source_dir")" ]]; then
    # The description of the commit it was built from, which may be older
    # than the checkout's now.
    [[ "$out" =~ ^velkaro\ ${version//./\\.}\ \((.+)\)$ ]] ||
        e2e_fail "--version printed '$out', expected 'velkaro $version (DESCRIPTION)'"
    described="${BASH_REMATCH[1]%-dirty}"
    git -C "$source_dir" rev-parse -q --verify "$described^{commit}" >/dev/null ||
        e2e_fail "--version printed '$out': '$described' names no commit"
else
    [[ "$out" == "velkaro $version" ]] || e2e_fail "--version printed '$out'"
fi

header="$(head -n 1 "$man_page")"
[[ "$header" == ".TH VELKARO 1 "*" \"velkaro $version\" "* ]] ||
    e2e_fail "the man page's header is '$header'"

e2e_workdir version
e2e_start
e2e_run "$velkaro"
e2e_expect_line 2 "Velkaro "
caption="$(e2e_row 2)"
[[ "${caption##* }" == "${version%.*}" ]] || e2e_fail "the caption is '$caption'"
e2e_keys M-a
e2e_wait_for "About..."
e2e_wait_for "         v $version "
e2e_keys Enter
e2e_wait_gone "About..."
e2e_keys C-q
e2e_wait_for "Are you sure?"
e2e_type "y"
e2e_wait_exit
e2e_expect_status 0
echo "PASS"
