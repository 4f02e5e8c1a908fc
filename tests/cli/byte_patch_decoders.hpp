#pragma once
// IPS and BPS decoded from the formats' public descriptions, apart from the
// program's own code, so that tests read what the program writes as another
// tool would.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace velkaro::cli::testips {

using Bytes = std::vector<std::uint8_t>;

// The two formats decoded here from their public descriptions, apart from
// the program's own code: IPS records of a 3-byte offset, a 2-byte length and
// the bytes (length 0: a 2-byte run and one byte), ended by "EOF"; BPS a
// "BPS1" header, three numbers, actions, and three CRC32s.
inline std::uint32_t testCrc32(const Bytes& b, std::size_t n) {
    std::uint32_t crc = 0xFFFFFFFF;
    for (std::size_t i = 0; i < n; ++i) {
        crc ^= b[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

inline Bytes decodeIps(Bytes file, const Bytes& p) {
    EXPECT_EQ(std::string(p.begin(), p.begin() + 5), "PATCH");
    std::size_t at = 5;
    for (;;) {
        const std::size_t offset = p.at(at) << 16 | p.at(at + 1) << 8 | p.at(at + 2);
        at += 3;
        if (offset == 0x454F46) break;
        std::size_t size = p.at(at) << 8 | p.at(at + 1);
        at += 2;
        if (size == 0) {
            const std::size_t run = p.at(at) << 8 | p.at(at + 1);
            for (std::size_t i = 0; i < run; ++i) file.at(offset + i) = p.at(at + 2);
            at += 3;
        } else {
            for (std::size_t i = 0; i < size; ++i) file.at(offset + i) = p.at(at + i);
            at += size;
        }
    }
    EXPECT_EQ(at, p.size());
    return file;
}

inline Bytes decodeBps(const Bytes& source, const Bytes& p) {
    EXPECT_EQ(std::string(p.begin(), p.begin() + 4), "BPS1");
    std::size_t at = 4;
    auto number = [&] {
        std::uint64_t data = 0, shift = 1;
        for (;;) {
            const std::uint8_t x = p.at(at++);
            data += (x & 0x7F) * shift;
            if (x & 0x80) return data;
            shift <<= 7;
            data += shift;
        }
    };
    auto le32 = [&](std::size_t i) {
        return std::uint32_t{p[i]} | std::uint32_t{p[i + 1]} << 8 | std::uint32_t{p[i + 2]} << 16 |
               std::uint32_t{p[i + 3]} << 24;
    };
    EXPECT_EQ(number(), source.size());
    const std::uint64_t targetSize = number();
    at += number();  // metadata
    Bytes target;
    std::int64_t sourceRel = 0, targetRel = 0;
    const std::size_t end = p.size() - 12;
    while (at < end) {
        const std::uint64_t data = number();
        const std::uint64_t length = (data >> 2) + 1;
        auto signedNumber = [&] {
            const std::uint64_t n = number();
            return (n & 1 ? -1 : 1) * static_cast<std::int64_t>(n >> 1);
        };
        switch (data & 3) {
            case 0:
                for (std::uint64_t i = 0; i < length; ++i)
                    target.push_back(source.at(target.size()));
                break;
            case 1:
                for (std::uint64_t i = 0; i < length; ++i) target.push_back(p.at(at++));
                break;
            case 2:
                sourceRel += signedNumber();
                for (std::uint64_t i = 0; i < length; ++i) target.push_back(source.at(sourceRel++));
                break;
            default:
                targetRel += signedNumber();
                for (std::uint64_t i = 0; i < length; ++i) target.push_back(target.at(targetRel++));
        }
    }
    EXPECT_EQ(target.size(), targetSize);
    EXPECT_EQ(le32(end), testCrc32(source, source.size()));
    EXPECT_EQ(le32(end + 4), testCrc32(target, target.size()));
    EXPECT_EQ(le32(end + 8), testCrc32(p, p.size() - 4));
    return target;
}

}  // namespace velkaro::cli::testips
