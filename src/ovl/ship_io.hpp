#pragma once
// Reading and writing one craft of the ship table: its record fields and its
// twelve rack entries. Only the bytes of named fields are read or written.

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "ovl/game_version.hpp"
#include "ovl/record_layout.hpp"
#include "ovl/ship_record.hpp"
#include "platform/file_system.hpp"

namespace velkaro::ovl {

using RecordBytes = std::array<std::uint8_t, layout::kShipRecordSize>;

// File offset of record `index` (not checked against shipCount).
constexpr std::uint64_t shipRecordOffset(const GameVersion& version, int index) {
    return std::uint64_t{version.shipTableOffset} +
           std::uint64_t{layout::kShipRecordSize} * static_cast<std::uint64_t>(index);
}

// The fields and racks held in a record's 224 bytes.
ShipData decodeShip(std::span<const std::uint8_t, layout::kShipRecordSize> record);
// Puts the fields and racks into a record's bytes; bytes no field names keep
// their values.
void encodeShip(const ShipRecord& record, const ShipRacks& racks,
                std::span<std::uint8_t, layout::kShipRecordSize> out);

// Craft `index` (0 <= index < shipCount); nullopt with the reason in `why`
// when the index is out of range, the file is too short or a read fails.
std::optional<ShipData> readShip(platform::ByteFile& file, const GameVersion& version, int index,
                                 platform::Status* why = nullptr);

// Writes the fields of `record` and the entries of `racks` into craft
// `index`, field by field in file order, and nothing else. Checks the index
// and the file size before writing anything.
platform::Status writeShip(platform::ByteFile& file, const GameVersion& version, int index,
                           const ShipRecord& record, const ShipRacks& racks);

}  // namespace velkaro::ovl
