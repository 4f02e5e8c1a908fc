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

class ByteReader {
public:
    // `origin` is where data[0] lies in the file; messages give file offsets.
    explicit ByteReader(std::span<const std::uint8_t> data, std::uint64_t origin = 0)
        : data_(data), origin_(origin) {}

    std::uint8_t u8(std::size_t at) { return check(at, 1) ? data_[at] : 0; }
    std::uint16_t u16le(std::size_t at) {
        return check(at, 2) ? static_cast<std::uint16_t>(data_[at] | (data_[at + 1] << 8)) : 0;
    }
    std::int16_t i16le(std::size_t at) { return static_cast<std::int16_t>(u16le(at)); }
    std::uint32_t u32le(std::size_t at);
    std::int32_t i32le(std::size_t at) { return static_cast<std::int32_t>(u32le(at)); }
    // Fills `out` (with zeros when out of bounds).
    void bytes(std::size_t at, std::span<std::uint8_t> out);

    bool ok() const { return !errorOffset_; }
    const platform::Status& status() const { return status_; }
    // File offset of the first access that failed.
    std::optional<std::uint64_t> errorOffset() const { return errorOffset_; }

private:
    // Inline for the many small reads of a record; a failure is noted once.
    bool check(std::size_t at, std::size_t length) {
        if (!errorOffset_ && at <= data_.size() && length <= data_.size() - at) return true;
        return refuse(at, length);
    }
    bool refuse(std::size_t at, std::size_t length);

    std::span<const std::uint8_t> data_;
    std::uint64_t origin_;
    platform::Status status_;
    std::optional<std::uint64_t> errorOffset_;
};

class ByteWriter {
public:
    explicit ByteWriter(std::span<std::uint8_t> data, std::uint64_t origin = 0)
        : data_(data), origin_(origin) {}

    void u8(std::size_t at, std::uint8_t value) {
        if (check(at, 1)) data_[at] = value;
    }
    void u16le(std::size_t at, std::uint16_t value) {
        if (check(at, 2)) {
            data_[at] = static_cast<std::uint8_t>(value & 0xFF);
            data_[at + 1] = static_cast<std::uint8_t>(value >> 8);
        }
    }
    void i16le(std::size_t at, std::int16_t value) { u16le(at, static_cast<std::uint16_t>(value)); }
    void u32le(std::size_t at, std::uint32_t value);
    void i32le(std::size_t at, std::int32_t value) { u32le(at, static_cast<std::uint32_t>(value)); }
    void bytes(std::size_t at, std::span<const std::uint8_t> in);

    bool ok() const { return !errorOffset_; }
    const platform::Status& status() const { return status_; }
    std::optional<std::uint64_t> errorOffset() const { return errorOffset_; }

private:
    bool check(std::size_t at, std::size_t length) {
        if (!errorOffset_ && at <= data_.size() && length <= data_.size() - at) return true;
        return refuse(at, length);
    }
    bool refuse(std::size_t at, std::size_t length);

    std::span<std::uint8_t> data_;
    std::uint64_t origin_;
    platform::Status status_;
    std::optional<std::uint64_t> errorOffset_;
};

}  // namespace velkaro::ovl
