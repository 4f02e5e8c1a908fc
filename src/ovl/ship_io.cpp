#include "ovl/ship_io.hpp"

#include <string>

#include "ovl/byte_io.hpp"

namespace velkaro::ovl {

namespace {

using platform::Status;

template <std::size_t N>
FixedText<N> readText(ByteReader& in, layout::Span field) {
    std::array<std::uint8_t, N> stored{};
    in.bytes(field.offset, stored);
    return FixedText<N>::fromBytes(stored);
}

Status checkShip(const platform::ByteFile& file, const GameVersion& version, int index) {
    if (index < 0 || index >= version.shipCount) {
        return Status::failure("craft " + std::to_string(index) + " is not in the table (0 to " +
                               std::to_string(version.shipCount - 1) + ")");
    }
    std::uint64_t end = shipRecordOffset(version, index) + layout::kShipRecordSize;
    if (file.size() < end) {
        return Status::failure("file is " + std::to_string(file.size()) + " bytes, needs " +
                               std::to_string(end));
    }
    return Status::success();
}

}  // namespace

ShipData decodeShip(std::span<const std::uint8_t, layout::kShipRecordSize> bytes) {
    using namespace layout;
    ByteReader in(bytes);
    ShipData ship;
    ShipRecord& r = ship.record;
    r.shortName = readText<kShortName.size>(in, kShortName);
    r.longName = readText<kLongName.size>(in, kLongName);
    r.enginePower = in.i16le(kEnginePower.offset);
    r.forwardShield = in.i16le(kForwardShield.offset);
    r.rearShield = in.i16le(kRearShield.offset);
    r.hull = in.i16le(kHull.offset);
    r.speed = in.i16le(kSpeed.offset);
    r.acceleration = in.u8(kAcceleration.offset);
    r.roll = in.u8(kRoll.offset);
    r.pitch = in.u8(kPitch.offset);
    r.cockpitFileName = readText<kCockpitFileName.size>(in, kCockpitFileName);
    in.bytes(kEnergyWeaponType.offset, r.energyWeaponType);
    in.bytes(kEnergyWeaponStartRack.offset, r.energyWeaponStartRack);
    in.bytes(kEnergyWeaponEndRack.offset, r.energyWeaponEndRack);
    r.laserLinkMode = in.u8(kLaserLinkMode.offset);
    r.laserLinkModeByte2 = in.u8(kLaserLinkModeByte2.offset);
    in.bytes(kProjectileWeaponType.offset, r.projectileWeaponType);
    in.bytes(kProjectileWeaponStartRack.offset, r.projectileWeaponStartRack);
    in.bytes(kProjectileWeaponEndRack.offset, r.projectileWeaponEndRack);
    for (std::uint32_t j = 0; j < layout::kRackCount; ++j) {
        RackEntry& rack = ship.racks[j];
        std::uint32_t at = rackEntryOffset(j);
        rack.x = in.i16le(at + kRackX);
        rack.y = in.i16le(at + kRackY);
        rack.z = in.i16le(at + kRackZ);
        rack.projectileCount = in.i16le(at + kRackProjectileCount);
    }
    return ship;
}

void encodeShip(const ShipRecord& r, const ShipRacks& racks,
                std::span<std::uint8_t, layout::kShipRecordSize> bytes) {
    using namespace layout;
    ByteWriter out(bytes);
    out.bytes(kShortName.offset, r.shortName.bytes());
    out.bytes(kLongName.offset, r.longName.bytes());
    out.i16le(kEnginePower.offset, r.enginePower);
    out.i16le(kForwardShield.offset, r.forwardShield);
    out.i16le(kRearShield.offset, r.rearShield);
    out.i16le(kHull.offset, r.hull);
    out.i16le(kSpeed.offset, r.speed);
    out.u8(kAcceleration.offset, r.acceleration);
    out.u8(kRoll.offset, r.roll);
    out.u8(kPitch.offset, r.pitch);
    out.bytes(kCockpitFileName.offset, r.cockpitFileName.bytes());
    out.bytes(kEnergyWeaponType.offset, r.energyWeaponType);
    out.bytes(kEnergyWeaponStartRack.offset, r.energyWeaponStartRack);
    out.bytes(kEnergyWeaponEndRack.offset, r.energyWeaponEndRack);
    out.u8(kLaserLinkMode.offset, r.laserLinkMode);
    out.u8(kLaserLinkModeByte2.offset, r.laserLinkModeByte2);
    out.bytes(kProjectileWeaponType.offset, r.projectileWeaponType);
    out.bytes(kProjectileWeaponStartRack.offset, r.projectileWeaponStartRack);
    out.bytes(kProjectileWeaponEndRack.offset, r.projectileWeaponEndRack);
    for (std::uint32_t j = 0; j < layout::kRackCount; ++j) {
        const RackEntry& rack = racks[j];
        std::uint32_t at = rackEntryOffset(j);
        out.i16le(at + kRackX, rack.x);
        out.i16le(at + kRackY, rack.y);
        out.i16le(at + kRackZ, rack.z);
        out.i16le(at + kRackProjectileCount, rack.projectileCount);
    }
}

std::optional<ShipData> readShip(platform::ByteFile& file, const GameVersion& version, int index,
                                 Status* why) {
    Status status = checkShip(file, version, index);
    RecordBytes bytes{};
    if (status) {
        status = file.read(shipRecordOffset(version, index), bytes);
    }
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
    RecordBytes bytes{};
    encodeShip(record, racks, bytes);
    std::uint64_t base = shipRecordOffset(version, index);
    // Only the named ranges go to the file; the game's bytes between them are never rewritten.
    for (const layout::Span& run : layout::kWriteRuns) {
        std::span<const std::uint8_t> part = std::span(bytes).subspan(run.offset, run.size);
        if (Status status = file.write(base + run.offset, part); !status) {
            return status;
        }
    }
    return Status::success();
}

}  // namespace velkaro::ovl
