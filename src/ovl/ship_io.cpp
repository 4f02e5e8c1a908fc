/*
 * Converts between a 224-byte ship record and its ShipData, and moves single records to and from a
 * file. decodeShip and encodeShip both walk kCraftFields, so one table decides where a value is
 * read and where it is put back. readShip and writeShip add the index and size checks around them,
 * while whole-file code calls the two converters directly on its own buffer.
 */
#include "ovl/ship_io.hpp"

#include <string>

#include "ovl/byte_io.hpp"
#include "ovl/craft_fields.hpp"

namespace velkaro::ovl {

namespace {

using platform::Status;

Status checkShip(const platform::ByteFile& file, const GameVersion& version, int index) {
    // Comes before the offset is computed, since shipRecordOffset casts the index to unsigned and
    // a negative one would wrap.
    if (index < 0 || index >= version.shipCount) {
        return Status::failure("craft " + std::to_string(index) + " is not in the table (0 to " +
                               std::to_string(version.shipCount - 1) + ")");
    }
    // For craft 22 of release 1.2 this is 186005 + 224 = 186229, the end of the table.
    std::uint64_t end = shipRecordOffset(version, index) + layout::kShipRecordSize;
    if (file.size() < end) {
        return Status::failure("file is " + std::to_string(file.size()) + " bytes, needs " +
                               std::to_string(end));
    }
    return Status::success();
}

}  // namespace

ShipData decodeShip(std::span<const std::uint8_t, layout::kShipRecordSize> bytes) {
    ByteReader in(bytes);
    ShipData ship;
    for (const CraftField& field : kCraftFields) {
        if (field.isText()) {
            const auto stored = bytes.subspan(field.offset, field.size);
            field.setText(ship, {reinterpret_cast<const char*>(stored.data()), stored.size()}, ' ');
            continue;
        }
        for (std::uint32_t e = 0; e < field.entries; ++e) {
            const std::uint32_t at = field.span(e).offset;
            field.setNumber(ship, e,
                            field.encoding == Encoding::Signed16 ? in.i16le(at) : in.u8(at));
        }
    }
    return ship;
}

void encodeShip(const ShipRecord& r, const ShipRacks& racks,
                std::span<std::uint8_t, layout::kShipRecordSize> bytes) {
    ByteWriter out(bytes);
    // The field accessors take a whole ShipData, so the record and racks are joined in a copy
    // first.
    const ShipData ship{r, racks};
    for (const CraftField& field : kCraftFields) {
        if (field.isText()) {
            out.bytes(field.offset, field.text(ship));
            continue;
        }
        for (std::uint32_t e = 0; e < field.entries; ++e) {
            const std::uint32_t at = field.span(e).offset;
            const std::int32_t value = field.number(ship, e);
            if (field.encoding == Encoding::Signed16) {
                out.i16le(at, static_cast<std::int16_t>(value));
            } else {
                // The cast keeps the low eight bits, so the value must already fit: 300 would be
                // stored as 44.
                out.u8(at, static_cast<std::uint8_t>(value));
            }
        }
    }
}

std::optional<ShipData> readShip(platform::ByteFile& file, const GameVersion& version, int index,
                                 Status* why) {
    Status status = checkShip(file, version, index);
    RecordBytes bytes{};
    if (status) {
        status = file.read(shipRecordOffset(version, index), bytes);
    }
    // Set on success too, so a status left from an earlier call does not linger.
    if (why) *why = status;
    if (!status) {
        return std::nullopt;
    }
    return decodeShip(bytes);
}

Status writeShip(platform::ByteFile& file, const GameVersion& version, int index,
                 const ShipRecord& record, const ShipRacks& racks) {
    if (Status status = checkShip(file, version, index); !status) {
        return status;
    }
    // Starts as zeros and is not filled from the file, so bytes that no field names stay zero
    // here. Writing the whole buffer would wipe them in the file, which is why the loop below goes
    // by kWriteRuns; a run must not cover a byte that encodeShip leaves alone.
    RecordBytes bytes{};
    encodeShip(record, racks, bytes);
    std::uint64_t base = shipRecordOffset(version, index);
    // Only the named ranges go to the file; the game's bytes between them are never rewritten.
    for (const layout::Span& run : layout::kWriteRuns) {
        std::span<const std::uint8_t> part = std::span(bytes).subspan(run.offset, run.size);
        // A failure here stops the loop, with the earlier runs of this craft already written.
        if (Status status = file.write(base + run.offset, part); !status) {
            return status;
        }
    }
    return Status::success();
}

}  // namespace velkaro::ovl
