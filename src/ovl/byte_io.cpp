/*
 * Holds the out-of-line half of the bounded reader and writer. Each access first asks its
 * ByteBounds, which sends failures to refuse; from then on that reader or writer refuses every
 * access, even one within bounds.
 */
#include "ovl/byte_io.hpp"

#include <algorithm>
#include <string>

namespace velkaro::ovl {

bool ByteBounds::refuse(std::size_t at, std::size_t length) {
    // Keeps the first failure's message and offset when later accesses are refused too.
    if (errorOffset_) return false;
    // With origin 100 and 6 bytes of data, a 4-byte read at 4 reports 104 and the end at 106.
    status_ = platform::Status::failure(std::string(what_) + " of " + std::to_string(length) +
                                        " bytes at " + std::to_string(origin_ + at) +
                                        " passes the end of the data at " +
                                        std::to_string(origin_ + size_));
    errorOffset_ = origin_ + at;
    return false;
}

std::uint32_t ByteReader::u32le(std::size_t at) {
    // A refused read looks like a stored 0; only ok() tells them apart.
    if (!bounds_.check(at, 4)) {
        return 0;
    }
    // Widened before shifting, since a byte of 0x80 or more moved up 24 bits would not fit a
    // signed int.
    return static_cast<std::uint32_t>(data_[at]) |
           (static_cast<std::uint32_t>(data_[at + 1]) << 8) |
           (static_cast<std::uint32_t>(data_[at + 2]) << 16) |
           (static_cast<std::uint32_t>(data_[at + 3]) << 24);
}

void ByteReader::bytes(std::size_t at, std::span<std::uint8_t> out) {
    if (!bounds_.check(at, out.size())) {
        std::fill(out.begin(), out.end(), std::uint8_t{0});
        return;
    }
    std::copy_n(data_.begin() + static_cast<std::ptrdiff_t>(at), out.size(), out.begin());
}

void ByteWriter::u32le(std::size_t at, std::uint32_t value) {
    // All four bytes are written or none.
    if (bounds_.check(at, 4)) {
        for (std::size_t i = 0; i < 4; ++i) {
            data_[at + i] = static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF);
        }
    }
}

void ByteWriter::bytes(std::size_t at, std::span<const std::uint8_t> in) {
    if (bounds_.check(at, in.size())) {
        std::copy(in.begin(), in.end(), data_.begin() + static_cast<std::ptrdiff_t>(at));
    }
}

}  // namespace velkaro::ovl
