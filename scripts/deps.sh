#!/usr/bin/env bash
# Usage: scripts/deps.sh [GROUP...]
# Makes sure the Debian packages Velkaro needs are installed: the ones every build needs, and
# those of each GROUP named (scripts/deps.d/GROUP.txt, one package a line; `all` is every group).
# Nothing missing: does nothing. As root: installs what is missing with apt-get.
# Otherwise: prints the one apt-get line to run and exits with status 1.
set -euo pipefail

groups_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/deps.d

# A compiler and make come with build-essential; a machine that has g++ and make
# without it is just as good. clang and its fuzzer runtime are for scripts/fuzz.sh,
# Google Benchmark for scripts/bench.sh; locales for the tests of names in a Latin-1 locale.
required=(cmake pkg-config libncurses-dev libgtest-dev tmux strace libsixel-dev libcli11-dev
    libtomlplusplus-dev nlohmann-json3-dev clang libclang-rt-14-dev
    libbenchmark-dev locales)

for group in "$@"; do
    if [[ $group == all ]]; then
        shopt -s nullglob
        lists=("$groups_dir"/*.txt)
        shopt -u nullglob
    else
        lists=("$groups_dir/$group.txt")
    fi
    for list in "${lists[@]}"; do
        [[ -f $list ]] || { echo "deps.sh: no package group '$group'" >&2; exit 2; }
        while read -r pkg _; do
            [[ -n $pkg && $pkg != \#* ]] && required+=("$pkg")
        done <"$list"
    done
done

if ! command -v dpkg-query >/dev/null 2>&1; then
    echo "deps.sh: not a Debian system; make sure these are installed:" \
        "a C++20 compiler, make, ${required[*]}" >&2
    exit 0
fi

# One dpkg-query for every package keeps the nothing-to-do case fast. Packages dpkg
# has never heard of print nothing here, so they count as missing.
declare -A installed=()
while read -r name status; do
    if [[ $status == "install ok installed" ]]; then installed[${name%%:*}]=1; fi
done < <(dpkg-query -W -f='${Package} ${Status}\n' build-essential g++ make "${required[@]}" \
    2>/dev/null || true)

missing=()
if [[ -z ${installed[build-essential]:-} && ( -z ${installed[g++]:-} || -z ${installed[make]:-} ) ]]; then
    missing+=(build-essential)
fi
for pkg in "${required[@]}"; do
    [[ -n ${installed[$pkg]:-} ]] || missing+=("$pkg")
done

if ((${#missing[@]} == 0)); then exit 0; fi

if ((EUID != 0)); then
    echo "Velkaro needs these packages. Install them with:" >&2
    echo "  sudo apt-get install ${missing[*]}" >&2
    exit 1
fi

export DEBIAN_FRONTEND=noninteractive
install_missing() {
    apt-get install -y --no-install-recommends "${missing[@]}"
}

echo "deps.sh: installing ${missing[*]}" >&2
# Fresh images ship without package lists; an old list may name versions long gone.
if ! compgen -G '/var/lib/apt/lists/*_Packages*' >/dev/null || ! install_missing; then
    apt-get update
    install_missing
fi
