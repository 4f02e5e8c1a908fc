#pragma once
// Bounded little-endian access to a span of bytes. Every access names its
// offset and is checked; the first failure is kept (with its offset) and later
// accesses do nothing, so a run of reads can be checked once at the end.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/file_system.hpp"

namespace velkaro::ovl {

// The bounds of a span of bytes and the first access that passed them.
class ByteBounds {
public:
    // `what` names the access in messages ("read", "write").
    ByteBounds(const char* what, std::size_t size, std::uint64_t origin)
        : what_(what), size_(size), origin_(origin) {}

    // Inline for the many small accesses of a record; a failure is noted once.
    bool check(std::size_t at, std::size_t length) {
        if (!errorOffset_ && at <= size_ && length <= size_ - at) return true;
        return refuse(at, length);
    }

    bool ok() const { return !errorOffset_; }
    const platform::Status& status() const { return status_; }
    // File offset of the first access that failed.
    std::optional<std::uint64_t> errorOffset() const { return errorOffset_; }

private:
    bool refuse(std::size_t at, std::size_t length);

    const char* what_;
    std::size_t size_;
    std::uint64_t origin_;
    platform::Status status_;
    std::optional<std::uint64_t> errorOffset_;
};

class ByteReader {
public:
    // `origin` is where data[0] lies in the file; messages give file offsets.
    explicit ByteReader(std::span<const std::uint8_t> data, std::uint64_t origin = 0)
        : data_(data), bounds_("read", data.size(), origin) {}

    std::uint8_t u8(std::size_t at) { return bounds_.check(at, 1) ? data_[at] : 0; }
    std::uint16_t u16le(std::size_t at) {
        return bounds_.check(at, 2) ? static_cast<std::uint16_t>(data_[at] | (data_[at + 1] << 8))
                                    : 0;
    }
    std::int16_t i16le(std::size_t at) { return static_cast<std::int16_t>(u16le(at)); }
    std::uint32_t u32le(std::size_t at);
    std::int32_t i32le(std::size_t at) { return static_cast<std::int32_t>(u32le(at)); }
    // Fills `out` (with zeros when out of bounds).
    void bytes(std::size_t at, std::span<std::uint8_t> out);

    bool ok() const { return bounds_.ok(); }
    const platform::Status& status() const { return bounds_.status(); }
    std::optional<std::uint64_t> errorOffset() const { return bounds_.errorOffset(); }

private:
    std::span<const std::uint8_t> data_;
    ByteBounds bounds_;
};

class ByteWriter {
public:
    explicit ByteWriter(std::span<std::uint8_t> data, std::uint64_t origin = 0)
        : data_(data), bounds_("write", data.size(), origin) {}

    void u8(std::size_t at, std::uint8_t value) {
        if (bounds_.check(at, 1)) data_[at] = value;
    }
    void u16le(std::size_t at, std::uint16_t value) {
        if (bounds_.check(at, 2)) {
            data_[at] = static_cast<std::uint8_t>(value & 0xFF);
            data_[at + 1] = static_cast<std::uint8_t>(value >> 8);
        }
    }
    void i16le(std::size_t at, std::int16_t value) { u16le(at, static_cast<std::uint16_t>(value)); }
    void u32le(std::size_t at, std::uint32_t value);
    void i32le(std::size_t at, std::int32_t value) { u32le(at, static_cast<std::uint32_t>(value)); }
    void bytes(std::size_t at, std::span<const std::uint8_t> in);

    bool ok() const { return bounds_.ok(); }
    const platform::Status& status() const { return bounds_.status(); }
    std::optional<std::uint64_t> errorOffset() const { return bounds_.errorOffset(); }

private:
    std::span<std::uint8_t> data_;
    ByteBounds bounds_;
};

}  // namespace velkaro::ovl
