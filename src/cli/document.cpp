#include "cli/document.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

#include "cli/game_text.hpp"
#include "ovl/craft_names.hpp"
#include "ovl/weapon_types.hpp"

namespace velkaro::cli {

namespace {

constexpr long long kI16Low = std::numeric_limits<std::int16_t>::min();
constexpr long long kI16High = std::numeric_limits<std::int16_t>::max();
constexpr long long kI32Low = std::numeric_limits<std::int32_t>::min();
constexpr long long kI32High = std::numeric_limits<std::int32_t>::max();

constexpr FieldSpec i16(std::string_view key) {
    return {key, FieldKind::Integer, kI16Low, kI16High};
}
constexpr FieldSpec u8(std::string_view key) { return {key, FieldKind::Integer, 0, 255}; }
constexpr FieldSpec text(std::string_view key, std::size_t width) {
    return {key, FieldKind::Text, 0, 0, width};
}

constexpr std::array kCraftFields = {
    text("short_name", 3),
    text("long_name", 24),
    text("cockpit_file", 5),
    i16("engine_power"),
    i16("forward_shield"),
    i16("rear_shield"),
    i16("hull"),
    i16("speed"),
    u8("acceleration"),
    u8("roll"),
    u8("pitch"),
    u8("laser_link_mode"),
    u8("laser_link_mode_byte2"),
};
constexpr std::array kEnergySlot = {FieldSpec{"type", FieldKind::EnergyType}, u8("start_rack"),
                                    u8("end_rack")};
constexpr std::array kProjectileSlot = {FieldSpec{"type", FieldKind::ProjectileType},
                                        u8("start_rack"), u8("end_rack")};
constexpr std::array kRack = {i16("x"), i16("y"), i16("z"), i16("projectiles")};
constexpr std::array kCraftLists = {
    ListSpec{"energy_weapons", ovl::kEnergyWeaponSlots, kEnergySlot},
    ListSpec{"projectile_weapons", ovl::kProjectileWeaponSlots, kProjectileSlot},
    ListSpec{"racks", ovl::kRackCount, kRack},
};
constexpr FieldSpec flag(std::string_view key, std::string_view meaning) {
    return {key, FieldKind::Flag, 0, 0, 0, meaning};
}

constexpr std::array kSettingFields = {
    flag("unlimited_laser_power", "lasers never run down (the game's instruction made no-ops)"),
    flag("unlimited_projectiles", "warheads never run out (likewise)"),
    flag("mission_timer_disabled", "the mission clock stands still (likewise)"),
};
constexpr std::array kPilotFields = {
    flag("killed", "the pilot is dead; stored 1, any other byte reads as false"),
    flag("captured", "the pilot is captured; stored like killed"),
    FieldSpec{"rank", FieldKind::Rank, 0, 0, 0, "the rank code, by name where it has one"},
    FieldSpec{"score", FieldKind::Integer, kI32Low, kI32High, 0, "the tour-of-duty score"},
    FieldSpec{"rating_points", FieldKind::Integer, 0, 65535, 0,
              "the rating: Rookie up to 15535, Officer to 32535, Veteran to 48535, Ace below "
              "65535, Top Ace at 65535"},
};

constexpr std::size_t placeCount(std::span<const FieldSpec> fields,
                                 std::span<const ListSpec> lists) {
    std::size_t n = fields.size();
    for (const ListSpec& list : lists) n += list.count * list.entry.size();
    return n;
}

template <std::size_t N>
constexpr std::array<Place, N> makePlaces(std::span<const FieldSpec> fields,
                                          std::span<const ListSpec> lists) {
    std::array<Place, N> places{};
    std::size_t n = 0;
    for (const FieldSpec& field : fields) places[n++] = {&field, nullptr, 0};
    for (const ListSpec& list : lists)
        for (std::size_t entry = 0; entry < list.count; ++entry)
            for (const FieldSpec& field : list.entry) places[n++] = {&field, &list, entry};
    return places;
}

constexpr auto kCraftPlaces =
    makePlaces<placeCount(kCraftFields, kCraftLists)>(kCraftFields, kCraftLists);
constexpr auto kSettingPlaces = makePlaces<kSettingFields.size()>(kSettingFields, {});
constexpr auto kPilotPlaces = makePlaces<kPilotFields.size()>(kPilotFields, {});

// The padding a write puts back after a text: blanks, or NULs for the long name.
char fillOf(std::size_t width) { return width == ovl::layout::kLongName.size ? '\0' : ' '; }

FieldValue number(long long n) { return {n, {}}; }

template <std::size_t N>
FieldValue shownText(const ovl::FixedText<N>& field) {
    const auto& bytes = field.bytes();
    std::size_t used = N;
    const auto fill = static_cast<std::uint8_t>(fillOf(N));
    while (used > 0 && bytes[used - 1] == fill) --used;
    return {0, std::string(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(used))};
}

template <std::size_t N>
ovl::FixedText<N> storedText(const FieldValue& value) {
    return ovl::FixedText<N>(value.text, fillOf(N));
}

// Values in the order of the places, and back.
struct Cursor {
    const std::vector<FieldValue>& values;
    std::size_t at = 0;
    long long next() { return values[at++].number; }
    template <typename T>
    T as() {
        return static_cast<T>(next());
    }
    const FieldValue& value() { return values[at++]; }
};

// Values into a section sized for its places, in the order of the places.
struct Filler {
    std::vector<FieldValue>& values;
    std::size_t at = 0;
    void number(long long n) { values[at++].number = n; }
    template <std::size_t N>
    void text(const ovl::FixedText<N>& field) {
        values[at++] = shownText(field);
    }
};

Section craftSection(std::string name, const ovl::ShipRecord& r, const ovl::ShipRacks& racks) {
    Section s{
        SectionKind::Craft, std::move(name), std::vector<FieldValue>(kCraftPlaces.size()), {}};
    Filler f{s.values};
    f.text(r.shortName);
    f.text(r.longName);
    f.text(r.cockpitFileName);
    for (long long n : {r.enginePower, r.forwardShield, r.rearShield, r.hull, r.speed}) f.number(n);
    for (std::uint8_t n : {r.acceleration, r.roll, r.pitch, r.laserLinkMode, r.laserLinkModeByte2})
        f.number(n);
    for (std::size_t i = 0; i < ovl::kEnergyWeaponSlots; ++i) {
        f.number(r.energyWeaponType[i]);
        f.number(r.energyWeaponStartRack[i]);
        f.number(r.energyWeaponEndRack[i]);
    }
    for (std::size_t i = 0; i < ovl::kProjectileWeaponSlots; ++i) {
        f.number(r.projectileWeaponType[i]);
        f.number(r.projectileWeaponStartRack[i]);
        f.number(r.projectileWeaponEndRack[i]);
    }
    for (const ovl::RackEntry& rack : racks) {
        f.number(rack.x);
        f.number(rack.y);
        f.number(rack.z);
        f.number(rack.projectileCount);
    }
    return s;
}

void readCraft(const Section& s, ovl::ShipRecord& r, ovl::ShipRacks& racks) {
    Cursor c{s.values};
    r.shortName = storedText<3>(c.value());
    r.longName = storedText<24>(c.value());
    r.cockpitFileName = storedText<5>(c.value());
    for (std::int16_t* n : {&r.enginePower, &r.forwardShield, &r.rearShield, &r.hull, &r.speed})
        *n = c.as<std::int16_t>();
    for (std::uint8_t* n :
         {&r.acceleration, &r.roll, &r.pitch, &r.laserLinkMode, &r.laserLinkModeByte2})
        *n = c.as<std::uint8_t>();
    for (std::size_t i = 0; i < ovl::kEnergyWeaponSlots; ++i) {
        r.energyWeaponType[i] = c.as<std::uint8_t>();
        r.energyWeaponStartRack[i] = c.as<std::uint8_t>();
        r.energyWeaponEndRack[i] = c.as<std::uint8_t>();
    }
    for (std::size_t i = 0; i < ovl::kProjectileWeaponSlots; ++i) {
        r.projectileWeaponType[i] = c.as<std::uint8_t>();
        r.projectileWeaponStartRack[i] = c.as<std::uint8_t>();
        r.projectileWeaponEndRack[i] = c.as<std::uint8_t>();
    }
    for (ovl::RackEntry& rack : racks)
        for (std::int16_t* n : {&rack.x, &rack.y, &rack.z, &rack.projectileCount})
            *n = c.as<std::int16_t>();
}

template <std::size_t N>
std::string_view weaponName(long long code, const std::array<ovl::WeaponTypeName, N>& names) {
    for (const auto& entry : names)
        if (entry.code == code) return entry.text;
    return {};
}

}  // namespace

std::span<const FieldSpec> fieldsOf(SectionKind kind) {
    switch (kind) {
        case SectionKind::Settings: return kSettingFields;
        case SectionKind::Craft: return kCraftFields;
        case SectionKind::Pilot: return kPilotFields;
    }
    return {};
}

std::span<const ListSpec> listsOf(SectionKind kind) {
    if (kind == SectionKind::Craft) return kCraftLists;
    return {};
}

std::span<const Place> placesOf(SectionKind kind) {
    switch (kind) {
        case SectionKind::Settings: return kSettingPlaces;
        case SectionKind::Craft: return kCraftPlaces;
        case SectionKind::Pilot: return kPilotPlaces;
    }
    return {};
}

std::size_t placeIndex(SectionKind kind, const ListSpec* list, std::size_t entry,
                       const FieldSpec& field) {
    const auto fields = fieldsOf(kind);
    if (!list) return static_cast<std::size_t>(&field - fields.data());
    std::size_t index = fields.size();
    for (const ListSpec& before : listsOf(kind)) {
        if (&before == list) break;
        index += before.count * before.entry.size();
    }
    return index + entry * list->entry.size() +
           static_cast<std::size_t>(&field - list->entry.data());
}

namespace {

template <typename Sections>
auto findIn(Sections& sections, SectionKind kind, std::string_view name) -> decltype(&sections[0]) {
    for (auto& s : sections)
        if (s.kind == kind && s.name == name) return &s;
    return nullptr;
}

}  // namespace

Section* Document::find(SectionKind kind, std::string_view name) {
    return findIn(sections, kind, name);
}

const Section* Document::find(SectionKind kind, std::string_view name) const {
    return findIn(sections, kind, name);
}

Section emptySection(SectionKind kind, std::string name) {
    const std::size_t n = placesOf(kind).size();
    return {kind, std::move(name), std::vector<FieldValue>(n), std::vector<bool>(n, false)};
}

Document overlayDocument(const ovl::OverlayContents& c) {
    Document doc;
    doc.release = std::string(c.version->versionCode);
    const auto names = ovl::craftListNames(*c.version);
    doc.sections.reserve(names.size() + 1);
    doc.sections.push_back(
        {SectionKind::Settings,
         "settings",
         {number(c.settings.unlimitedLaserPower), number(c.settings.unlimitedProjectiles),
          number(c.settings.missionTimerDisabled)},
         {}});
    for (std::size_t i = 0; i < names.size(); ++i)
        doc.sections.push_back(craftSection(names[i], c.ships[i], c.racks[i]));
    return doc;
}

Document pilotDocument(const pilots::PilotRecord& p) {
    Document doc;
    doc.sections.push_back({SectionKind::Pilot,
                            "pilot",
                            {number(p.killed), number(p.captured), number(p.rankCode),
                             number(p.score), number(p.ratingPoints)},
                            {}});
    return doc;
}

ovl::OverlayContents overlayFromDocument(const Document& doc, const ovl::GameVersion& version) {
    ovl::OverlayContents c;
    c.version = &version;
    const std::vector<FieldValue>& s = doc.sections.front().values;
    c.settings.unlimitedLaserPower = s[0].number != 0;
    c.settings.unlimitedProjectiles = s[1].number != 0;
    c.settings.missionTimerDisabled = s[2].number != 0;
    const std::size_t count = doc.sections.size() - 1;
    c.ships.resize(count);
    c.racks.resize(count);
    for (std::size_t i = 0; i < count; ++i) readCraft(doc.sections[i + 1], c.ships[i], c.racks[i]);
    return c;
}

pilots::PilotRecord pilotFromDocument(const Document& doc) {
    Cursor c{doc.sections.front().values};
    pilots::PilotRecord r;
    r.killed = c.next() != 0;
    r.captured = c.next() != 0;
    r.rankCode = c.as<std::uint8_t>();
    r.score = c.as<std::int32_t>();
    r.ratingPoints = c.as<std::uint16_t>();
    return r;
}

std::string_view nameOfCode(FieldKind kind, long long code) {
    switch (kind) {
        case FieldKind::EnergyType: return weaponName(code, ovl::kWeaponTypeNames);
        case FieldKind::ProjectileType: return weaponName(code, ovl::kProjectileSlotNames);
        case FieldKind::Rank:
            if (code < 0 || code > 255) return {};
            return pilots::rankName(static_cast<std::uint8_t>(code)).value_or(std::string_view{});
        default: return {};
    }
}

Checked checkText(const FieldSpec& spec, std::string_view utf8) {
    std::string why;
    auto bytes = utf8ToGameText(utf8, &why);
    if (!bytes) return {{}, why};
    if (bytes->size() > spec.width) {
        std::string why = "\"";
        why.append(utf8).append("\" is ").append(std::to_string(bytes->size()));
        why.append(" characters, the field holds ").append(std::to_string(spec.width));
        return {{}, why};
    }
    const char fill = fillOf(spec.width);
    while (!bytes->empty() && bytes->back() == fill) bytes->pop_back();
    return {{0, std::move(*bytes)}, {}};
}

Checked checkInteger(const FieldSpec& spec, long long value) {
    long long low = spec.low, high = spec.high;
    if (spec.kind != FieldKind::Integer) low = 0, high = 255;
    if (value < low || value > high)
        return {{},
                std::to_string(value) + " is outside " + std::to_string(low) + " to " +
                    std::to_string(high)};
    return {number(value), {}};
}

Checked checkName(const FieldSpec& spec, std::string_view name) {
    std::string known;
    auto lookUp = [&](const auto& names, auto textOf, auto codeOf) -> Checked {
        long long code = 0;
        for (const auto& entry : names) {
            if (textOf(entry) == name) return {number(codeOf(entry, code)), {}};
            known += (known.empty() ? "\"" : ", \"") + std::string(textOf(entry)) + "\"";
            ++code;
        }
        std::string why = "unknown name \"";
        why.append(name).append("\" (known: ").append(known).append(", or a number)");
        return {{}, why};
    };
    auto weaponText = [](const ovl::WeaponTypeName& e) { return e.text; };
    auto weaponCode = [](const ovl::WeaponTypeName& e, long long) -> long long { return e.code; };
    auto rankText = [](std::string_view n) { return n; };
    auto rankCode = [](std::string_view, long long index) { return index; };
    switch (spec.kind) {
        case FieldKind::EnergyType: return lookUp(ovl::kWeaponTypeNames, weaponText, weaponCode);
        case FieldKind::ProjectileType:
            return lookUp(ovl::kProjectileSlotNames, weaponText, weaponCode);
        case FieldKind::Rank: return lookUp(pilots::kRankNames, rankText, rankCode);
        default: return {{}, "expected a number"};
    }
}

}  // namespace velkaro::cli
