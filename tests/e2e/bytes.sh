# Byte helpers for end-to-end tests, to be sourced: read and patch files at
# offsets with od and dd only.

# The unsigned little-endian 16-bit value at OFFSET of FILE.
le16_at() { od -An -tu2 -j "$2" -N2 --endian=little -- "$1" | tr -d ' '; }

# The byte at OFFSET of FILE, as a number.
u8_at() { od -An -tu1 -j "$2" -N1 -- "$1" | tr -d ' '; }

# Writes the bytes given as hex pairs ("41 00 ff") at OFFSET of FILE, in place.
put_hex() {
    local file="$1" offset="$2" hex="$3" escaped="" b
    for b in $hex; do escaped+="\\x$b"; done
    # shellcheck disable=SC2059
    printf "$escaped" | dd of="$file" bs=1 seek="$offset" conv=notrunc status=none
}

# Writes VALUE as a little-endian 16-bit value at OFFSET of FILE.
put_le16() {
    local v=$(($3 & 0xFFFF))
    put_hex "$1" "$2" "$(printf '%02x %02x' $((v & 0xFF)) $((v >> 8)))"
}

# Writes TEXT, then NUL bytes up to WIDTH, at OFFSET of FILE.
put_text_nul() {
    local file="$1" offset="$2" text="$3" width="$4" hex="" i
    for ((i = 0; i < width; i++)); do
        if ((i < ${#text})); then hex+="$(printf '%02x ' "'${text:i:1}")"; else hex+="00 "; fi
    done
    put_hex "$file" "$offset" "$hex"
}

# Fails the test unless the two files are equal byte for byte.
expect_same_bytes() {
    cmp -- "$1" "$2" >/dev/null || {
        cmp -l -- "$1" "$2" | head -n 20 >&2
        e2e_fail "$1 differs from $2"
    }
}
