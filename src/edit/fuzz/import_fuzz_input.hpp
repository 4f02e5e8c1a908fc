#pragma once
// How the import fuzz target reads its input, shared with the seed writer:
// the source file's length as 4 bytes little-endian, the source file, then
// the destination file (whatever is left). A length past the end takes all.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace velkaro::edit::fuzz {

struct ImportInput {
    std::vector<std::uint8_t> source;
    std::vector<std::uint8_t> destination;
};

inline ImportInput decodeImportInput(const std::uint8_t* data, std::size_t size) {
    ImportInput in;
    if (size < 4) return in;
    const std::size_t stated = static_cast<std::size_t>(data[0]) | std::size_t{data[1]} << 8 |
                               std::size_t{data[2]} << 16 | std::size_t{data[3]} << 24;
    const std::size_t length = std::min(stated, size - 4);
    in.source.assign(data + 4, data + 4 + length);
    in.destination.assign(data + 4 + length, data + size);
    return in;
}

inline std::vector<std::uint8_t> encodeImportInput(const ImportInput& in) {
    std::vector<std::uint8_t> out;
    out.reserve(4 + in.source.size() + in.destination.size());
    const auto n = static_cast<std::uint32_t>(in.source.size());
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>((n >> (8 * i)) & 0xFF));
    out.insert(out.end(), in.source.begin(), in.source.end());
    out.insert(out.end(), in.destination.begin(), in.destination.end());
    return out;
}

}  // namespace velkaro::edit::fuzz
