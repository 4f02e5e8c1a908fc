/*
 * Makes and applies IPS and BPS patches in memory. applyBytePatch() picks the format by its magic
 * and hands over to applyIps() or applyBps(), which read through a Reader and return either a
 * target or an error with an empty target. makeIps() and makeBps() both walk the differing runs
 * that forEachDifference() finds, so their inputs must have one size. The BPS side depends on
 * crc32() over exact ranges, which makes the order of the footer's writes and checks matter.
 */
#include "cli/byte_patch.hpp"

#include <algorithm>
#include <array>
#include <string_view>

namespace velkaro::cli {

namespace {

constexpr std::string_view kIpsMagic = "PATCH";
constexpr std::string_view kIpsEnd = "EOF";
constexpr std::string_view kBpsMagic = "BPS1";
// An IPS record's offset is three bytes; this one reads as the end marker.
constexpr std::size_t kIpsEndOffset = 0x454F46;
// The largest length that a record's two-byte size field can hold; makeIps() splits longer runs.
constexpr std::size_t kIpsMaxRecord = 0xFFFF;

std::string hex8(std::uint32_t value) {
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    std::string out = "0x";
    // Eight digits, highest first: 0x1A2B gives "0x00001A2B".
    for (int i = 7; i >= 0; --i) out += kDigits[(value >> (4 * i)) & 0xF];
    return out;
}

bool startsWith(std::span<const std::uint8_t> bytes, std::string_view magic) {
    return bytes.size() >= magic.size() && std::equal(magic.begin(), magic.end(), bytes.begin());
}

void append(std::vector<std::uint8_t>& out, std::string_view text) {
    out.insert(out.end(), text.begin(), text.end());
}

void appendBigEndian(std::vector<std::uint8_t>& out, std::size_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void appendLittle32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// BPS numbers: seven bits a byte, low first, the last byte's top bit set;
// each further byte also counts one more, so every number has one form.
void appendVarint(std::vector<std::uint8_t>& out, std::uint64_t value) {
    // 300 becomes 2C 81: its low seven bits are 44 (2C), the remaining 2 is lowered to 1, and 1
    // with the top bit set is 81. Reader::varint() adds the one back.
    for (;;) {
        const auto low = static_cast<std::uint8_t>(value & 0x7F);
        value >>= 7;
        if (value == 0) {
            out.push_back(0x80 | low);
            return;
        }
        out.push_back(low);
        --value;
    }
}

// Runs of bytes where the two differ: [first, end) pairs.
template <typename Each>
void forEachDifference(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b,
                       Each each) {
    // The bound is a.size(), so b must be at least as long. For 1 2 3 4 against 1 9 9 4 the
    // callback gets (1, 3) once.
    std::size_t i = 0;
    while (i < a.size()) {
        if (a[i] == b[i]) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < a.size() && a[end] != b[end]) ++end;
        each(i, end);
        i = end;
    }
}

std::array<std::uint32_t, 256> makeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        // Entry n is what eight single-bit steps of the reflected CRC-32 make of n, so that
        // crc32() can take a whole byte at a time.
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

// Reads a patch front to back; every read past its end marks it broken.
struct Reader {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
    bool broken = false;

    // Needs `at` to stay within bytes. Code that moves `at` itself has to compare the length with
    // left() first, or this subtraction wraps.
    std::size_t left() const { return bytes.size() - at; }
    // Past the end it returns 0 and sets broken, which stays set; a caller can read several fields
    // and test broken once afterwards.
    std::uint8_t byte() {
        if (at >= bytes.size()) {
            broken = true;
            return 0;
        }
        return bytes[at++];
    }
    std::size_t bigEndian(int count) {
        std::size_t value = 0;
        for (int i = 0; i < count; ++i) value = value << 8 | byte();
        return value;
    }
    std::uint32_t little32() {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) value |= std::uint32_t{byte()} << (8 * i);
        return value;
    }
    std::uint64_t varint() {
        std::uint64_t value = 0, shift = 1;
        // Ten groups of seven bits are enough for 64 bits. A number that has not ended by then
        // marks the patch broken, so the loop is bounded.
        for (int i = 0; i < 10 && !broken; ++i) {
            const std::uint8_t x = byte();
            value += (x & 0x7F) * shift;
            if (x & 0x80) return value;
            shift <<= 7;
            // Adds the one that appendVarint() took off for each further byte: for 2C 81 the value
            // goes 44, then 172 with the 128 added here, then 300.
            value += shift;
        }
        broken = true;
        return 0;
    }
};

// Works on a copy of the source and lays each record over it in turn, so a later record wins where
// two overlap. The caller must have matched the magic already, as reading starts right behind it.
BytePatchResult applyIps(std::span<const std::uint8_t> source,
                         std::span<const std::uint8_t> patch) {
    BytePatchResult out{{source.begin(), source.end()}, {}};
    Reader r{patch, kIpsMagic.size()};
    for (;;) {
        const std::size_t offset = r.bigEndian(3);
        if (r.broken) return {{}, "the IPS patch has no end marker"};
        if (offset == kIpsEndOffset) {
            // Three more bytes after the marker give the length to cut the file to.
            if (r.left() == 3) out.target.resize(r.bigEndian(3));
            return out;
        }
        std::size_t size = r.bigEndian(2);
        std::size_t run = 0;
        std::uint8_t fill = 0;
        // Size 0 means a run: a two-byte count and one byte to repeat. The record 00 00 10, 00 00,
        // 00 04, FF writes four FF bytes from offset 16.
        if (size == 0) {
            run = r.bigEndian(2);
            fill = r.byte();
        }
        if (r.broken || (size > 0 && r.left() < size))
            return {{}, "the IPS patch ends inside a record"};
        const std::size_t length = size ? size : run;
        // A record may reach past the present end. The file then grows, and a gap before the
        // record is filled with zeros.
        if (out.target.size() < offset + length) out.target.resize(offset + length);
        if (size) {
            std::copy_n(patch.begin() + static_cast<std::ptrdiff_t>(r.at), size,
                        out.target.begin() + static_cast<std::ptrdiff_t>(offset));
            r.at += size;
        } else {
            std::fill_n(out.target.begin() + static_cast<std::ptrdiff_t>(offset), run, fill);
        }
    }
}

BytePatchResult applyBps(std::span<const std::uint8_t> source,
                         std::span<const std::uint8_t> patch) {
    constexpr std::size_t kFooter = 12;
    // The shortest patch has 19 bytes: the magic, one byte for each of the three numbers, and the
    // footer. Passing this test also keeps the footer's start from going below zero.
    if (patch.size() < kBpsMagic.size() + 3 + kFooter) return {{}, "the BPS patch is cut short"};
    Reader footer{patch, patch.size() - kFooter};
    const std::uint32_t sourceCrc = footer.little32();
    const std::uint32_t targetCrc = footer.little32();
    const std::uint32_t patchCrc = footer.little32();
    // The patch's own CRC32 covers everything but its last four bytes, the other two CRC32s
    // included. It is tested first, so a damaged patch is not reported as one made for another
    // file.
    if (crc32(patch.first(patch.size() - 4)) != patchCrc)
        return {{}, "the BPS patch is damaged (its own CRC32 does not match)"};
    if (crc32(source) != sourceCrc)
        return {{},
                "the BPS patch was made for another file (source CRC32 " + hex8(sourceCrc) +
                    ", this file's " + hex8(crc32(source)) + ")"};
    // This reader ends where the footer starts, so left() reaching 0 means that the actions are
    // used up.
    Reader r{patch.first(patch.size() - kFooter), kBpsMagic.size()};
    const std::uint64_t sourceSize = r.varint();
    const std::uint64_t targetSize = r.varint();
    const std::uint64_t metadata = r.varint();
    // Tested before the reserve below, which takes its size from the patch; 1u << 30 limits it to
    // 1 GiB.
    if (r.broken || sourceSize != source.size() || metadata > r.left() || targetSize > (1u << 30))
        return {{}, "the BPS patch's sizes do not fit this file"};
    r.at += metadata;
    BytePatchResult out;
    std::vector<std::uint8_t>& target = out.target;
    target.reserve(targetSize);
    // Each kind of copy has its own position, which carries on from one action to the next;
    // relative() moves it by a signed distance.
    std::int64_t sourceAt = 0, targetAt = 0;
    while (r.left() > 0 && !r.broken) {
        // The low two bits choose the action and the rest is the length less one. The word 13 is
        // action 1 with length 4.
        const std::uint64_t word = r.varint();
        const std::uint64_t length = (word >> 2) + 1;
        if (target.size() + length > targetSize)
            return {{}, "the BPS patch writes past its target"};
        auto relative = [&](std::int64_t& at, std::size_t limit) {
            // The lowest bit is the sign and the rest the distance: 4 moves forward by 2, 5 back
            // by 2.
            const std::uint64_t n = r.varint();
            const auto delta = static_cast<std::int64_t>(n >> 1);
            at += (n & 1) ? -delta : delta;
            return at >= 0 && static_cast<std::uint64_t>(at) + length <= limit;
        };
        switch (word & 3) {
            case 0:  // source read: the source's bytes at the same place
                if (target.size() + length > source.size())
                    return {{}, "the BPS patch reads past its source"};
                target.insert(target.end(),
                              source.begin() + static_cast<std::ptrdiff_t>(target.size()),
                              source.begin() + static_cast<std::ptrdiff_t>(target.size() + length));
                break;
            case 1:  // target read: bytes of the patch
                if (r.left() < length) return {{}, "the BPS patch is cut short"};
                target.insert(target.end(), r.bytes.begin() + static_cast<std::ptrdiff_t>(r.at),
                              r.bytes.begin() + static_cast<std::ptrdiff_t>(r.at + length));
                r.at += length;
                break;
            case 2:  // source copy
                if (!relative(sourceAt, source.size()))
                    return {{}, "the BPS patch copies past its source"};
                target.insert(target.end(), source.begin() + sourceAt,
                              source.begin() + sourceAt + static_cast<std::int64_t>(length));
                sourceAt += static_cast<std::int64_t>(length);
                break;
            default:  // target copy, byte by byte: it may overlap what it writes
                // With this limit the test comes down to targetAt < target.size(): the copy must
                // start in written bytes but may run on into those it adds. From "AB", position 0
                // and length 4 give "ABABAB".
                if (!relative(targetAt, target.size() + length - 1) ||
                    static_cast<std::uint64_t>(targetAt) >= target.size())
                    return {{}, "the BPS patch copies from where it has not written"};
                for (std::uint64_t i = 0; i < length; ++i) target.push_back(target[targetAt++]);
                break;
        }
    }
    // The actions have to fill the stated size exactly; fewer bytes count as a patch cut short.
    if (r.broken || target.size() != targetSize) return {{}, "the BPS patch is cut short"};
    if (crc32(target) != targetCrc)
        return {{}, "the BPS patch's result does not match its target CRC32"};
    return out;
}

}  // namespace

BytePatchFormat bytePatchFormat(std::span<const std::uint8_t> patch) {
    if (startsWith(patch, kIpsMagic)) return BytePatchFormat::Ips;
    if (startsWith(patch, kBpsMagic)) return BytePatchFormat::Bps;
    return BytePatchFormat::None;
}

std::uint32_t crc32(std::span<const std::uint8_t> bytes) {
    // Built at the first call and shared afterwards. No bytes at all give 0.
    static const std::array<std::uint32_t, 256> table = makeCrcTable();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::uint8_t b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::vector<std::uint8_t> makeIps(std::span<const std::uint8_t> source,
                                  std::span<const std::uint8_t> target) {
    std::vector<std::uint8_t> out;
    append(out, kIpsMagic);
    // A run's offset has to fit in three bytes, so the caller keeps files within kIpsLargestFile.
    forEachDifference(source, target, [&](std::size_t first, std::size_t end) {
        // A record may not start at the offset that reads as "EOF".
        if (first == kIpsEndOffset) --first;
        while (first < end) {
            // A run of 70000 bytes becomes two records, of 65535 and 4465 bytes.
            const std::size_t size = std::min(end - first, kIpsMaxRecord);
            appendBigEndian(out, first, 3);
            appendBigEndian(out, size, 2);
            out.insert(out.end(), target.begin() + static_cast<std::ptrdiff_t>(first),
                       target.begin() + static_cast<std::ptrdiff_t>(first + size));
            first += size;
            if (first == kIpsEndOffset && first < end) {
                // Since first was below end, the next record holds at least two bytes and gets
                // past the marker offset, so the loop still ends.
                --first;  // the next record starts one byte early, repeating it
            }
        }
    });
    append(out, kIpsEnd);
    return out;
}

std::vector<std::uint8_t> makeBps(std::span<const std::uint8_t> source,
                                  std::span<const std::uint8_t> target) {
    std::vector<std::uint8_t> out;
    append(out, kBpsMagic);
    appendVarint(out, source.size());
    appendVarint(out, target.size());
    appendVarint(out, 0);  // no metadata
    // How many target bytes the actions written so far produce; equal bytes between it and the
    // next difference become a source read.
    std::size_t done = 0;
    auto action = [&](int kind, std::size_t length) {
        // The length must be at least 1, or length - 1 wraps; the callers test for an empty
        // stretch first. A source read of 16 bytes gives the word 60.
        appendVarint(out, (std::uint64_t{length - 1} << 2) | static_cast<std::uint64_t>(kind));
    };
    forEachDifference(source, target, [&](std::size_t first, std::size_t end) {
        if (first > done) action(0, first - done);
        action(1, end - first);
        out.insert(out.end(), target.begin() + static_cast<std::ptrdiff_t>(first),
                   target.begin() + static_cast<std::ptrdiff_t>(end));
        done = end;
    });
    if (done < target.size()) action(0, target.size() - done);
    appendLittle32(out, crc32(source));
    appendLittle32(out, crc32(target));
    // Comes last: crc32(out) is computed before its bytes are appended and covers the two CRC32s
    // above it.
    appendLittle32(out, crc32(out));
    return out;
}

BytePatchResult applyBytePatch(std::span<const std::uint8_t> source,
                               std::span<const std::uint8_t> patch) {
    switch (bytePatchFormat(patch)) {
        case BytePatchFormat::Ips: return applyIps(source, patch);
        case BytePatchFormat::Bps: return applyBps(source, patch);
        case BytePatchFormat::None: break;
    }
    return {{}, "not an IPS or BPS patch"};
}

}  // namespace velkaro::cli
