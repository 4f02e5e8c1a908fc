#pragma once
// The file a byte patch fuzz input is applied to, shared with the seed
// writer: a few kilobytes of a pattern, so that copies from it differ.

#include <cstdint>
#include <vector>

namespace velkaro::cli::fuzz {

inline std::vector<std::uint8_t> bytePatchSource() {
    std::vector<std::uint8_t> bytes(4096);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>((i * 7 + i / 256) & 0xFF);
    return bytes;
}

}  // namespace velkaro::cli::fuzz
