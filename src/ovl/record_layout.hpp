#pragma once
// The frame of a 224-byte ship record: its size and its twelve rack entries.
// Where each field lies is in the craft field table (craft_fields.hpp); bytes
// of the record that no field names are never written.

#include <cstdint>

namespace velkaro::ovl::layout {

struct Span {
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
    constexpr std::uint32_t end() const { return offset + size; }
};

inline constexpr std::uint32_t kShipRecordSize = 224;

inline constexpr std::uint32_t kRackCount = 12;
inline constexpr std::uint32_t kRackEntrySize = 8;  // four signed 16-bit values
inline constexpr Span kRacks{106, kRackCount* kRackEntrySize};

constexpr std::uint32_t rackEntryOffset(std::uint32_t rack) {
    return kRacks.offset + kRackEntrySize * rack;
}

static_assert(kRacks.end() == 202, "22 bytes after the racks belong to the game");

}  // namespace velkaro::ovl::layout
