#include "ovl/byte_io.hpp"

#include <algorithm>
#include <string>

namespace velkaro::ovl {

namespace {

platform::Status outOfBounds(const char* what, std::uint64_t origin, std::size_t at,
                             std::size_t length, std::size_t size) {
    return platform::Status::failure(std::string(what) + " of " + std::to_string(length) +
                                     " bytes at " + std::to_string(origin + at) +
                                     " passes the end of the data at " +
                                     std::to_string(origin + size));
}

bool fits(std::size_t at, std::size_t length, std::size_t size) {
    return at <= size && length <= size - at;
}

}  // namespace

bool ByteReader::check(std::size_t at, std::size_t length) {
    if (errorOffset_) {
        return false;
    }
    if (!fits(at, length, data_.size())) {
        status_ = outOfBounds("read", origin_, at, length, data_.size());
        errorOffset_ = origin_ + at;
        return false;
    }
    return true;
}

std::uint8_t ByteReader::u8(std::size_t at) { return check(at, 1) ? data_[at] : 0; }

std::uint16_t ByteReader::u16le(std::size_t at) {
    if (!check(at, 2)) {
        return 0;
    }
    return static_cast<std::uint16_t>(data_[at] | (data_[at + 1] << 8));
}

std::int16_t ByteReader::i16le(std::size_t at) { return static_cast<std::int16_t>(u16le(at)); }

std::uint32_t ByteReader::u32le(std::size_t at) {
    if (!check(at, 4)) {
        return 0;
    }
    return static_cast<std::uint32_t>(data_[at]) |
           (static_cast<std::uint32_t>(data_[at + 1]) << 8) |
           (static_cast<std::uint32_t>(data_[at + 2]) << 16) |
           (static_cast<std::uint32_t>(data_[at + 3]) << 24);
}

std::int32_t ByteReader::i32le(std::size_t at) { return static_cast<std::int32_t>(u32le(at)); }

void ByteReader::bytes(std::size_t at, std::span<std::uint8_t> out) {
    if (!check(at, out.size())) {
        std::fill(out.begin(), out.end(), std::uint8_t{0});
        return;
    }
    std::copy_n(data_.begin() + static_cast<std::ptrdiff_t>(at), out.size(), out.begin());
}

bool ByteWriter::check(std::size_t at, std::size_t length) {
    if (errorOffset_) {
        return false;
    }
    if (!fits(at, length, data_.size())) {
        status_ = outOfBounds("write", origin_, at, length, data_.size());
        errorOffset_ = origin_ + at;
        return false;
    }
    return true;
}

void ByteWriter::u8(std::size_t at, std::uint8_t value) {
    if (check(at, 1)) {
        data_[at] = value;
    }
}

void ByteWriter::u16le(std::size_t at, std::uint16_t value) {
    if (check(at, 2)) {
        data_[at] = static_cast<std::uint8_t>(value & 0xFF);
        data_[at + 1] = static_cast<std::uint8_t>(value >> 8);
    }
}

void ByteWriter::i16le(std::size_t at, std::int16_t value) {
    u16le(at, static_cast<std::uint16_t>(value));
}

void ByteWriter::u32le(std::size_t at, std::uint32_t value) {
    if (check(at, 4)) {
        for (std::size_t i = 0; i < 4; ++i) {
            data_[at + i] = static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF);
        }
    }
}

void ByteWriter::i32le(std::size_t at, std::int32_t value) {
    u32le(at, static_cast<std::uint32_t>(value));
}

void ByteWriter::bytes(std::size_t at, std::span<const std::uint8_t> in) {
    if (check(at, in.size())) {
        std::copy(in.begin(), in.end(), data_.begin() + static_cast<std::ptrdiff_t>(at));
    }
}

}  // namespace velkaro::ovl
