#pragma once
// Every field of a craft, described once: its key, where its bytes lie in the
// record, the member that holds it, what the editor stores in it and the
// words that tell people what it is. The record's reader and writer, the
// editor's store rules, the main window's boxes and the command line's
// documents all walk this table; adding a field is adding a row.
//
// Rows are in the order the command line writes a craft: the fields of their
// own, then the entry fields of each list (energy_weapons, projectile_weapons,
// racks) together, in the order of an entry.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string_view>

#include "ovl/record_layout.hpp"
#include "ovl/ship_record.hpp"
#include "ovl/weapon_types.hpp"

namespace velkaro::ovl {

// How the bytes of one value lie in the file.
enum class Encoding : std::uint8_t {
    Text,      // the game's characters, padded to the width
    Signed16,  // little-endian
    Unsigned8,
};

// What a value is for those who read or write it.
enum class ValueKind : std::uint8_t {
    Text,
    Number,
    EnergyType,      // a weapon type code, given by its name where it has one
    ProjectileType,  // the same, named as a projectile slot names them
};

// The part of the editor in which the user edits the field.
enum class EditedIn : std::uint8_t {
    MainWindow,     // a box of the main window
    WeaponsDialog,  // the weapons to install
    RackDialog,     // the rack coordinates
};

// A value with a name: a weapon type's code, or what a link mode means.
struct NamedValue {
    std::int32_t value;
    std::string_view name;
};

// Reaches the member that holds a field in a craft's data.
struct FieldAccess {
    std::int32_t (*number)(const ShipData&, std::size_t entry);
    void (*setNumber)(ShipData&, std::size_t entry, std::int32_t value);
    std::span<const std::uint8_t> (*text)(const ShipData&);
    // Shorter text is padded with `fill`, longer cut: as FixedText::assign.
    void (*setText)(ShipData&, std::string_view bytes, char fill);
};

struct CraftField {
    std::string_view key;        // as the command line names it
    std::string_view list = {};  // the list whose entries hold it; empty for a field of its own
    std::uint32_t entries = 1;   // 1, or the entries of the list
    std::uint32_t offset = 0;    // of entry 0, from the start of the record
    std::uint32_t size = 0;      // bytes of one value
    std::uint32_t stride = 0;    // bytes from one entry's value to the next
    Encoding encoding = Encoding::Unsigned8;
    ValueKind kind = ValueKind::Number;
    char fill = ' ';  // Text: the padding after the text, as the game keeps it
    // The values the editor stores: Number, the range; Text, 0 to the width.
    std::int32_t low = 0;
    std::int32_t high = 0;
    // Where not empty, the only values the editor stores, with their meaning.
    std::span<const NamedValue> choices = {};
    // The names a type code may be given by (EnergyType, ProjectileType).
    std::span<const NamedValue> names = {};
    EditedIn editedIn = EditedIn::MainWindow;
    bool shownTrimmed = false;  // the main window drops trailing blanks when it shows it
    std::string_view label;     // a few words for people
    std::string_view meaning;   // what the value means
    FieldAccess access;

    constexpr layout::Span span(std::uint32_t entry) const {
        return {offset + stride * entry, size};
    }
    constexpr bool isText() const { return encoding == Encoding::Text; }
    // A text the game keeps padded with NULs (the long name).
    constexpr bool nulFilled() const { return isText() && fill == '\0'; }
    constexpr std::uint32_t width() const { return size; }
    // The range the bytes can hold, whatever the editor stores.
    constexpr std::int32_t storedLow() const {
        return encoding == Encoding::Signed16 ? std::numeric_limits<std::int16_t>::min() : 0;
    }
    constexpr std::int32_t storedHigh() const {
        return encoding == Encoding::Signed16 ? std::numeric_limits<std::int16_t>::max() : 255;
    }

    std::int32_t number(const ShipData& ship, std::size_t entry = 0) const {
        return access.number(ship, entry);
    }
    void setNumber(ShipData& ship, std::size_t entry, std::int32_t value) const {
        access.setNumber(ship, entry, value);
    }
    std::span<const std::uint8_t> text(const ShipData& ship) const { return access.text(ship); }
    void setText(ShipData& ship, std::string_view bytes, char padding) const {
        access.setText(ship, bytes, padding);
    }
};

namespace craft_fields_detail {

// Members reached through member pointers given as template arguments, so
// that each row's accessors are plain functions.
template <auto Member>
constexpr FieldAccess recordNumber() {
    return {[](const ShipData& s, std::size_t) -> std::int32_t { return s.record.*Member; },
            [](ShipData& s, std::size_t, std::int32_t v) {
                using T = std::remove_reference_t<decltype(s.record.*Member)>;
                s.record.*Member = static_cast<T>(v);
            },
            nullptr, nullptr};
}

template <auto Member>
constexpr FieldAccess recordSlot() {
    return {[](const ShipData& s, std::size_t e) -> std::int32_t { return (s.record.*Member)[e]; },
            [](ShipData& s, std::size_t e, std::int32_t v) {
                (s.record.*Member)[e] = static_cast<std::uint8_t>(v);
            },
            nullptr, nullptr};
}

template <auto Member>
constexpr FieldAccess rackNumber() {
    return {[](const ShipData& s, std::size_t e) -> std::int32_t { return s.racks[e].*Member; },
            [](ShipData& s, std::size_t e, std::int32_t v) {
                s.racks[e].*Member = static_cast<std::int16_t>(v);
            },
            nullptr, nullptr};
}

template <auto Member>
constexpr FieldAccess recordText() {
    return {nullptr, nullptr,
            [](const ShipData& s) -> std::span<const std::uint8_t> {
                return (s.record.*Member).bytes();
            },
            [](ShipData& s, std::string_view bytes, char fill) {
                (s.record.*Member).assign(bytes, fill);
            }};
}

inline constexpr std::int32_t kWordMost = 32000;  // what the main window stores in a 16-bit field
inline constexpr std::int32_t kI16Low = std::numeric_limits<std::int16_t>::min();
inline constexpr std::int32_t kI16High = std::numeric_limits<std::int16_t>::max();
inline constexpr std::int32_t kLastRack = static_cast<std::int32_t>(layout::kRackCount) - 1;

// The codes the weapons dialog stores in a slot: none, or one it offers.
inline constexpr std::array<NamedValue, 4> kEnergyChoices = {{
    {0, "empty"},
    {kRedLasers, "R Lasers"},
    {kIonLasers, "I Lasers"},
    {kIonCannons, "Ion Cannons"},
}};
inline constexpr std::array<NamedValue, 6> kProjectileChoices = {{
    {0, "empty"},
    {kTorpedoes, "Torpedos"},
    {kMissiles, "Missiles"},
    {kRedLasers, "R Tracers"},
    {kIonLasers, "I Tracers"},
    {kIonCannons, "Ion Tracers"},
}};
inline constexpr std::array<NamedValue, 3> kLinkModes = {{
    {1, "single fire only"},
    {2, "single or linked fire"},
    {4, "single, dual or linked fire"},
}};
inline constexpr std::array<NamedValue, 1> kZeroOnly = {{{0, "written as 0 with a link mode"}}};

template <std::size_t N>
constexpr std::array<NamedValue, N> namesOf(const std::array<WeaponTypeName, N>& names) {
    std::array<NamedValue, N> out{};
    for (std::size_t i = 0; i < N; ++i) out[i] = {names[i].code, names[i].text};
    return out;
}
// What the command line reads and writes for type codes.
inline constexpr auto kEnergyNames = namesOf(kWeaponTypeNames);
inline constexpr auto kProjectileNames = namesOf(kProjectileSlotNames);

constexpr CraftField text(std::string_view key, layout::Span at, char fill, bool trimmed,
                          std::string_view label, std::string_view meaning, FieldAccess access) {
    return {.key = key,
            .offset = at.offset,
            .size = at.size,
            .stride = at.size,
            .encoding = Encoding::Text,
            .kind = ValueKind::Text,
            .fill = fill,
            .high = static_cast<std::int32_t>(at.size),
            .shownTrimmed = trimmed,
            .label = label,
            .meaning = meaning,
            .access = access};
}

// A number of the main window, stored between 0 and its limit: a 16-bit one
// or a byte.
constexpr CraftField number(std::string_view key, layout::Span at, std::string_view label,
                            std::string_view meaning, FieldAccess access) {
    const bool word = at.size == 2;
    return {.key = key,
            .offset = at.offset,
            .size = at.size,
            .stride = at.size,
            .encoding = word ? Encoding::Signed16 : Encoding::Unsigned8,
            .high = word ? kWordMost : 255,
            .label = label,
            .meaning = meaning,
            .access = access};
}

constexpr CraftField linkByte(std::string_view key, layout::Span at,
                              std::span<const NamedValue> choices, std::string_view label,
                              std::string_view meaning, FieldAccess access) {
    return {.key = key,
            .offset = at.offset,
            .size = 1,
            .stride = 1,
            .low = choices.front().value,
            .high = choices.back().value,
            .choices = choices,
            .editedIn = EditedIn::WeaponsDialog,
            .label = label,
            .meaning = meaning,
            .access = access};
}

// An entry field of a weapon slot list: one byte per slot, the slots' bytes
// back to back in `all`. A rack number, or a type code.
constexpr CraftField slotByte(std::string_view key, std::string_view list, layout::Span all,
                              ValueKind kind, std::span<const NamedValue> choices,
                              std::span<const NamedValue> names, std::string_view label,
                              std::string_view meaning, FieldAccess access) {
    const bool typed = kind != ValueKind::Number;
    return {.key = key,
            .list = list,
            .entries = all.size,
            .offset = all.offset,
            .size = 1,
            .stride = 1,
            .kind = kind,
            .high = typed ? 255 : kLastRack,
            .choices = choices,
            .names = names,
            .editedIn = EditedIn::WeaponsDialog,
            .label = label,
            .meaning = meaning,
            .access = access};
}

// An entry field of the racks: a 16-bit value `within` bytes into each entry.
constexpr CraftField rackWord(std::string_view key, std::uint32_t within, std::int32_t high,
                              std::string_view label, std::string_view meaning,
                              FieldAccess access) {
    return {.key = key,
            .list = "racks",
            .entries = layout::kRackCount,
            .offset = layout::rackEntryOffset(0) + within,
            .size = 2,
            .stride = layout::kRackEntrySize,
            .encoding = Encoding::Signed16,
            .low = kI16Low,
            .high = high,
            .editedIn = EditedIn::RackDialog,
            .label = label,
            .meaning = meaning,
            .access = access};
}

}  // namespace craft_fields_detail

// clang-format off
inline constexpr auto kCraftFields = [] {
    using namespace craft_fields_detail;
    using R = ShipRecord;
    using E = RackEntry;
    return std::array{
        text("short_name", {0, 3}, ' ', true, "short name",
             "the craft's short name in the game's lists", recordText<&R::shortName>()),
        text("long_name", {10, 24}, '\0', true, "long name",
             "the craft's full name", recordText<&R::longName>()),
        text("cockpit_file", {68, 5}, ' ', false, "cockpit file",
             "the name of the cockpit file the game loads for the craft",
             recordText<&R::cockpitFileName>()),
        number("engine_power", {38, 2}, "engine power", "the engine's power",
             recordNumber<&R::enginePower>()),
        number("forward_shield", {40, 2}, "forward shield", "the strength of the forward shield",
             recordNumber<&R::forwardShield>()),
        number("rear_shield", {42, 2}, "rear shield", "the strength of the rear shield",
             recordNumber<&R::rearShield>()),
        number("hull", {46, 2}, "hull", "the strength of the hull", recordNumber<&R::hull>()),
        number("speed", {50, 2}, "speed", "the top speed", recordNumber<&R::speed>()),
        number("acceleration", {52, 1}, "acceleration", "how fast the craft gains speed",
             recordNumber<&R::acceleration>()),
        number("roll", {61, 1}, "roll", "how fast the craft rolls", recordNumber<&R::roll>()),
        number("pitch", {63, 1}, "pitch", "how fast the craft pitches", recordNumber<&R::pitch>()),
        linkByte("laser_link_mode", {89, 1}, kLinkModes, "laser link mode",
                 "how the craft's lasers may fire together", recordNumber<&R::laserLinkMode>()),
        linkByte("laser_link_mode_byte2", {90, 1}, kZeroOnly,
                 "laser link mode, second byte", "written as 0 together with the link mode",
                 recordNumber<&R::laserLinkModeByte2>()),
        slotByte("type", "energy_weapons", {77, 4}, ValueKind::EnergyType,
                 kEnergyChoices, kEnergyNames, "energy weapon type",
                 "the weapon of the slot; 0 leaves the slot empty",
                 recordSlot<&R::energyWeaponType>()),
        slotByte("start_rack", "energy_weapons", {81, 4}, ValueKind::Number, {}, {},
                 "first rack", "the first rack (0 to 11) the slot fires from",
                 recordSlot<&R::energyWeaponStartRack>()),
        slotByte("end_rack", "energy_weapons", {85, 4}, ValueKind::Number, {}, {},
                 "last rack", "the last rack (0 to 11) the slot fires from, not before the first",
                 recordSlot<&R::energyWeaponEndRack>()),
        slotByte("type", "projectile_weapons", {97, 2}, ValueKind::ProjectileType,
                 kProjectileChoices, kProjectileNames, "projectile weapon type",
                 "the weapon of the slot; 0 leaves the slot empty",
                 recordSlot<&R::projectileWeaponType>()),
        slotByte("start_rack", "projectile_weapons", {99, 2}, ValueKind::Number,
                 {}, {}, "first rack", "the first rack (0 to 11) the slot fires from",
                 recordSlot<&R::projectileWeaponStartRack>()),
        slotByte("end_rack", "projectile_weapons", {101, 2}, ValueKind::Number, {},
                 {}, "last rack",
                 "the last rack (0 to 11) the slot fires from: the first or the one after it",
                 recordSlot<&R::projectileWeaponEndRack>()),
        rackWord("x", 0, kI16High, "X", "the rack's position across the craft",
                 rackNumber<&E::x>()),
        rackWord("y", 2, kI16High, "Y", "the rack's position along the craft",
                 rackNumber<&E::y>()),
        rackWord("z", 4, kI16High, "Z", "the rack's height on the craft",
                 rackNumber<&E::z>()),
        rackWord("projectiles", 6, 255, "P",
                 "the projectiles the rack holds; the rack dialog stores at most 255",
                 rackNumber<&E::projectileCount>()),
    };
}();
// clang-format on

// The row of a key (in `list`, or of its own when `list` is empty); the
// table's size when there is none.
constexpr std::size_t craftFieldIndex(std::string_view key, std::string_view list = {}) {
    for (std::size_t i = 0; i < kCraftFields.size(); ++i)
        if (kCraftFields[i].key == key && kCraftFields[i].list == list) return i;
    return kCraftFields.size();
}
constexpr const CraftField& craftField(std::string_view key, std::string_view list = {}) {
    return kCraftFields.at(craftFieldIndex(key, list));
}

namespace layout {

// One value of one row: a row's entry.
constexpr std::size_t countOwnedSpans() {
    std::size_t n = 0;
    for (const CraftField& f : kCraftFields) n += f.entries;
    return n;
}

// Every value's bytes in the record, in file order; the reader and writer
// touch these and nothing else.
inline constexpr auto kOwnedFields = [] {
    std::array<Span, countOwnedSpans()> spans{};
    std::size_t n = 0;
    for (const CraftField& f : kCraftFields)
        for (std::uint32_t e = 0; e < f.entries; ++e) spans[n++] = f.span(e);
    std::sort(spans.begin(), spans.end(),
              [](const Span& a, const Span& b) { return a.offset < b.offset; });
    return spans;
}();

constexpr bool fieldsAreOrderedAndDisjoint() {
    for (std::size_t i = 0; i < kOwnedFields.size(); ++i) {
        if (kOwnedFields[i].size == 0 || kOwnedFields[i].end() > kShipRecordSize) return false;
        if (i > 0 && kOwnedFields[i - 1].end() > kOwnedFields[i].offset) return false;
    }
    return true;
}

constexpr std::size_t countWriteRuns() {
    std::size_t runs = 0;
    for (std::size_t i = 0; i < kOwnedFields.size(); ++i)
        if (i == 0 || kOwnedFields[i - 1].end() != kOwnedFields[i].offset) ++runs;
    return runs;
}

// Adjacent values merged: the byte ranges a record write touches, in order.
inline constexpr auto kWriteRuns = [] {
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
}();

constexpr std::uint32_t ownedByteCount() {
    std::uint32_t total = 0;
    for (const Span& field : kOwnedFields) total += field.size;
    return total;
}

static_assert(fieldsAreOrderedAndDisjoint());
static_assert(ownedByteCount() == 3 + 24 + 5 * 2 + 3 + 5 + 20 + 96);
static_assert(kWriteRuns.size() == 11);
static_assert(kWriteRuns.back().end() == kRacks.end(), "the racks end the owned bytes");

}  // namespace layout

// Each row's kind, size and limits agree with its encoding, and no key is
// given twice. (That each row has the accessors of its kind is a test's: a
// compiler may not compare function pointers while it instruments them.)
constexpr bool rowsMatchTheirMembers() {
    for (const CraftField& f : kCraftFields) {
        const bool text = f.encoding == Encoding::Text;
        if (text != (f.kind == ValueKind::Text)) return false;
        if (!text && f.size != (f.encoding == Encoding::Signed16 ? 2u : 1u)) return false;
        if (f.low > f.high || (!text && (f.low < f.storedLow() || f.high > f.storedHigh())))
            return false;
        if ((f.entries == 1) != f.list.empty()) return false;
    }
    for (std::size_t a = 0; a < kCraftFields.size(); ++a)
        for (std::size_t b = a + 1; b < kCraftFields.size(); ++b)
            if (kCraftFields[a].key == kCraftFields[b].key &&
                kCraftFields[a].list == kCraftFields[b].list)
                return false;
    return true;
}
static_assert(rowsMatchTheirMembers());
static_assert(craftField("short_name").width() == decltype(ShipRecord::shortName)::width);
static_assert(craftField("long_name").width() == decltype(ShipRecord::longName)::width);
static_assert(craftField("cockpit_file").width() == decltype(ShipRecord::cockpitFileName)::width);
static_assert(craftField("type", "energy_weapons").entries == kEnergyWeaponSlots);
static_assert(craftField("type", "projectile_weapons").entries == kProjectileWeaponSlots);
static_assert(craftField("x", "racks").entries == kRackCount);

}  // namespace velkaro::ovl
