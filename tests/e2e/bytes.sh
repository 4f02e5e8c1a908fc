# Byte helpers for end-to-end tests, to be sourced: read and patch files at
# offsets with od and dd only.

# The unsigned little-endian 16-bit value at OFFSET of FILE.
le16_at() { od -An -tu2 -j "$2" -N2 --endian=little -- "$1" | tr -d ' '; }

# The signed little-endian 16-bit value at OFFSET of FILE.
s16_at() { od -An -td2 -j "$2" -N2 --endian=little -- "$1" | tr -d ' '; }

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
        cmp -l -- "$1" "$2" | head -n 20 >&2 || true  # cmp fails on a difference
        e2e_fail "$1 differs from $2"
    }
}

# Records of the overlay ship table: 224 bytes each, from the table start.
record_size=224
# Record-relative [start, length) of every named field: short name, long
# name, power and shields, hull, speed and acceleration, roll, pitch, cockpit
# file name, energy weapons, projectile weapons, racks 0 to 11.
owned_runs=(0:3 10:24 38:6 46:2 50:3 61:1 63:1 68:5 77:14 97:6 106:96)

# The named fields of record FROM of SRC (table at SRC_TABLE) written over
# record TO of DST (table at DST_TABLE), in place.
copy_record_fields() {
    local src="$1" src_table="$2" from="$3" dst="$4" dst_table="$5" to="$6" run start length
    for run in "${owned_runs[@]}"; do
        start="${run%%:*}"
        length="${run##*:}"
        dd if="$src" of="$dst" bs=1 count="$length" conv=notrunc status=none \
            skip=$((src_table + record_size * from + start)) \
            seek=$((dst_table + record_size * to + start))
    done
}
