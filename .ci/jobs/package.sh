#!/usr/bin/env bash
# The packages as a user meets them: builds the .deb and the .tar.gz, runs
# lintian over the .deb, installs it with dpkg -i, uses what it installed
# (program, command-line module, man page, each shell's completion), removes
# it with dpkg -r and checks that nothing of it is left; then unpacks the
# archive, moves it elsewhere and runs the program from there.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
fail() { echo "package: $*" >&2; exit 1; }

dir=$PWD/build-ci-package
bash scripts/package.sh "$dir"
deb=$(ls "$dir"/packages/velkaro_*.deb)
archive=$(ls "$dir"/packages/velkaro-*.tar.gz)
version=$(dpkg-deb -f "$deb" Version)
dpkg-deb -f "$deb" Depends | grep -q libncursesw || fail "the .deb does not depend on ncursesw"

# Errors and warnings fail; the README names any left on purpose.
lintian --fail-on error,warning --tag-display-limit 0 "$deb"

scratch=$(mktemp -d)
trap 'dpkg -r velkaro >/dev/null 2>&1 || true; rm -rf -- "$scratch"' EXIT
"$dir/velkaro-gen" overlay 1.2 "$scratch/XW12.OVL" --seed 3 >/dev/null

[[ -z $(dpkg-query -W -f='${Status}' velkaro 2>/dev/null | grep ' installed') ]] ||
    fail "velkaro is installed already"
dpkg -i "$deb"
[[ $(command -v velkaro) == /usr/bin/velkaro ]] || fail "velkaro is not /usr/bin/velkaro"
out=$(velkaro --version)
[[ $out == "velkaro $version"* ]] || fail "velkaro --version printed '$out', the package is $version"
velkaro dump "$scratch/XW12.OVL" >"$scratch/dump.toml"
grep -q '^\[craft\."X-Wing"\]' "$scratch/dump.toml" || fail "velkaro dump printed no X-Wing"
[[ $(man -w velkaro) == /usr/share/man/man1/velkaro.1.gz ]] || fail "man -w velkaro: $(man -w velkaro)"
MANWIDTH=80 man velkaro 2>/dev/null | grep -q "velkaro $version" || fail "man velkaro shows no $version"
for doc in copyright changelog.gz README.md LICENSE; do
    [[ -f /usr/share/doc/velkaro/$doc ]] || fail "no /usr/share/doc/velkaro/$doc"
done

# Each shell finds the completion where it looks by itself.
bash -c 'source /usr/share/bash-completion/bash_completion && __load_completion velkaro &&
    complete -p velkaro' | grep -q _velkaro || fail "bash-completion does not load velkaro's"
zsh -fc 'autoload -Uz compinit && compinit -u -D && [[ ${_comps[velkaro]} == _velkaro ]]' ||
    fail "zsh does not find _velkaro"
fish -c 'complete -C "velkaro d"' | grep -q '^dump' || fail "fish does not complete velkaro"

dpkg -r velkaro
while read -r path; do
    path=/${path#./}
    [[ $path == / || ! -e $path ]] && continue
    # Directories that other packages share stay.
    [[ -d $path && -n $(dpkg -S "$path" 2>/dev/null) ]] && continue
    fail "$path is left after dpkg -r"
done < <(dpkg-deb -c "$deb" | awk '{ print $6 }')
hash -r
! command -v velkaro >/dev/null || fail "velkaro is still on PATH"

# The archive holds the same tree, and runs from wherever it is unpacked.
diff <(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\.\/usr\//, "", $6); print $6 }' | sort) \
    <(tar -tzf "$archive" | grep -v '/$' | cut -d/ -f2- | sort) ||
    fail "the archive and the .deb hold different files"
tar -xzf "$archive" -C "$scratch"
mv "$scratch"/velkaro-*/ "$scratch/moved"
out=$("$scratch/moved/bin/velkaro" --version)
[[ $out == "velkaro $version"* ]] || fail "the unpacked velkaro --version printed '$out'"
"$scratch/moved/bin/velkaro" dump "$scratch/XW12.OVL" | cmp - "$scratch/dump.toml" ||
    fail "the unpacked velkaro dump differs from the installed one"
echo "package: $(basename "$deb") and $(basename "$archive") pass"
