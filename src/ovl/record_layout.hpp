#pragma once
// Where each field of a 224-byte ship record lies, relative to the record's
// start. Bytes of the record that no field names are never written.

#include <array>
#include <cstddef>
#include <cstdint>

namespace velkaro::ovl::layout {

struct Span {
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
    constexpr std::uint32_t end() const { return offset + size; }
};

inline constexpr std::uint32_t kShipRecordSize = 224;

inline constexpr Span kShortName{0, 3};
inline constexpr Span kLongName{10, 24};
inline constexpr Span kEnginePower{38, 2};
inline constexpr Span kForwardShield{40, 2};
inline constexpr Span kRearShield{42, 2};
inline constexpr Span kHull{46, 2};
inline constexpr Span kSpeed{50, 2};
inline constexpr Span kAcceleration{52, 1};
inline constexpr Span kRoll{61, 1};
inline constexpr Span kPitch{63, 1};
inline constexpr Span kCockpitFileName{68, 5};
inline constexpr Span kEnergyWeaponType{77, 4};
inline constexpr Span kEnergyWeaponStartRack{81, 4};
inline constexpr Span kEnergyWeaponEndRack{85, 4};
inline constexpr Span kLaserLinkMode{89, 1};
inline constexpr Span kLaserLinkModeByte2{90, 1};
inline constexpr Span kProjectileWeaponType{97, 2};
inline constexpr Span kProjectileWeaponStartRack{99, 2};
inline constexpr Span kProjectileWeaponEndRack{101, 2};
inline constexpr Span kRacks{106, 96};

inline constexpr std::uint32_t kRackCount = 12;
inline constexpr std::uint32_t kRackEntrySize = 8;
// Within a rack entry: four signed 16-bit values.
inline constexpr std::uint32_t kRackX = 0;
inline constexpr std::uint32_t kRackY = 2;
inline constexpr std::uint32_t kRackZ = 4;
inline constexpr std::uint32_t kRackProjectileCount = 6;

constexpr std::uint32_t rackEntryOffset(std::uint32_t rack) {
    return kRacks.offset + kRackEntrySize * rack;
}

// Every field in file order; the ship reader and writer go through them in this order.
inline constexpr std::array<Span, 20> kOwnedFields = {
    kShortName,
    kLongName,
    kEnginePower,
    kForwardShield,
    kRearShield,
    kHull,
    kSpeed,
    kAcceleration,
    kRoll,
    kPitch,
    kCockpitFileName,
    kEnergyWeaponType,
    kEnergyWeaponStartRack,
    kEnergyWeaponEndRack,
    kLaserLinkMode,
    kLaserLinkModeByte2,
    kProjectileWeaponType,
    kProjectileWeaponStartRack,
    kProjectileWeaponEndRack,
    kRacks,
};

constexpr bool fieldsAreOrderedAndDisjoint() {
    for (std::size_t i = 0; i < kOwnedFields.size(); ++i) {
        if (kOwnedFields[i].size == 0 || kOwnedFields[i].end() > kShipRecordSize) {
            return false;
        }
        if (i > 0 && kOwnedFields[i - 1].end() > kOwnedFields[i].offset) {
            return false;
        }
    }
    return true;
}

constexpr std::size_t countWriteRuns() {
    std::size_t runs = 0;
    for (std::size_t i = 0; i < kOwnedFields.size(); ++i) {
        if (i == 0 || kOwnedFields[i - 1].end() != kOwnedFields[i].offset) {
            ++runs;
        }
    }
    return runs;
}

// Adjacent fields merged: the byte ranges a record write touches, in order.
constexpr std::array<Span, countWriteRuns()> makeWriteRuns() {
    std::array<Span, countWriteRuns()> runs{};
    std::size_t n = 0;
    for (std::size_t i = 0; i < kOwnedFields.size(); ++i) {
        if (i > 0 && kOwnedFields[i - 1].end() == kOwnedFields[i].offset) {
            runs[n - 1].size += kOwnedFields[i].size;
        } else {
            runs[n++] = kOwnedFields[i];
        }
    }
    return runs;
}
inline constexpr auto kWriteRuns = makeWriteRuns();

constexpr std::uint32_t ownedByteCount() {
    std::uint32_t total = 0;
    for (const Span& field : kOwnedFields) {
        total += field.size;
    }
    return total;
}

static_assert(fieldsAreOrderedAndDisjoint());
static_assert(kRacks.size == kRackCount * kRackEntrySize);
static_assert(kRacks.end() == 202, "22 bytes after the racks belong to the game");
static_assert(kRackProjectileCount + 2 == kRackEntrySize);
static_assert(kEnergyWeaponType.size == 4 && kProjectileWeaponType.size == 2);
static_assert(kLaserLinkModeByte2.end() - kEnergyWeaponType.offset == 14,
              "14 weapon bytes at 77 to 90");
static_assert(kProjectileWeaponEndRack.end() - kProjectileWeaponType.offset == 6,
              "6 weapon bytes at 97 to 102");
static_assert(ownedByteCount() == 3 + 24 + 5 * 2 + 3 + 5 + 20 + 96);
static_assert(kWriteRuns.size() == 11);

}  // namespace velkaro::ovl::layout
