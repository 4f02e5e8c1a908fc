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

    std::uint8_t u8(std::size_t at);
    std::int16_t i16le(std::size_t at);
    std::uint16_t u16le(std::size_t at);
    std::uint32_t u32le(std::size_t at);
    std::int32_t i32le(std::size_t at);
    // Fills `out` (with zeros when out of bounds).
    void bytes(std::size_t at, std::span<std::uint8_t> out);

    bool ok() const { return !errorOffset_; }
    const platform::Status& status() const { return status_; }
    // File offset of the first access that failed.
    std::optional<std::uint64_t> errorOffset() const { return errorOffset_; }

private:
    bool check(std::size_t at, std::size_t length);

    std::span<const std::uint8_t> data_;
    std::uint64_t origin_;
    platform::Status status_;
    std::optional<std::uint64_t> errorOffset_;
};

class ByteWriter {
public:
    explicit ByteWriter(std::span<std::uint8_t> data, std::uint64_t origin = 0)
        : data_(data), origin_(origin) {}

    void u8(std::size_t at, std::uint8_t value);
    void i16le(std::size_t at, std::int16_t value);
    void u16le(std::size_t at, std::uint16_t value);
    void u32le(std::size_t at, std::uint32_t value);
    void i32le(std::size_t at, std::int32_t value);
    void bytes(std::size_t at, std::span<const std::uint8_t> in);

    bool ok() const { return !errorOffset_; }
    const platform::Status& status() const { return status_; }
    std::optional<std::uint64_t> errorOffset() const { return errorOffset_; }

private:
    bool check(std::size_t at, std::size_t length);

    std::span<std::uint8_t> data_;
    std::uint64_t origin_;
    platform::Status status_;
    std::optional<std::uint64_t> errorOffset_;
};

}  // namespace velkaro::ovl
