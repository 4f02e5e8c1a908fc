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

constexpr FieldSpec i16(std::string_view key) { return {key, FieldKind::Integer, kI16Low, kI16High}; }
constexpr FieldSpec u8(std::string_view key) { return {key, FieldKind::Integer, 0, 255}; }
constexpr FieldSpec flag(std::string_view key) { return {key, FieldKind::Flag}; }
constexpr FieldSpec text(std::string_view key, std::size_t width) {
    return {key, FieldKind::Text, 0, 0, width};
}

constexpr std::array kCraftFields = {
    text("short_name", 3),   text("long_name", 24), text("cockpit_file", 5),
    i16("engine_power"),     i16("forward_shield"), i16("rear_shield"),
    i16("hull"),             i16("speed"),          u8("acceleration"),
    u8("roll"),              u8("pitch"),           u8("laser_link_mode"),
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
constexpr std::array kSettingFields = {flag("unlimited_laser_power"), flag("unlimited_projectiles"),
                                       flag("mission_timer_disabled")};
constexpr std::array kPilotFields = {
    flag("killed"), flag("captured"), FieldSpec{"rank", FieldKind::Rank},
    FieldSpec{"score", FieldKind::Integer, kI32Low, kI32High},
    FieldSpec{"rating_points", FieldKind::Integer, 0, 65535},
};

// The padding a write puts back after a text: blanks, or NULs for the long name.
char fillOf(std::size_t width) { return width == ovl::layout::kLongName.size ? '\0' : ' '; }

template <std::size_t N>
std::string shownText(const ovl::FixedText<N>& field) {
    std::string bytes = field.str();
    const char fill = fillOf(N);
    while (!bytes.empty() && bytes.back() == fill) bytes.pop_back();
    return gameTextToUtf8(bytes);
}

template <std::size_t N>
ovl::FixedText<N> storedText(const Document& value) {
    // Checked already: the value converts and fits.
    return ovl::FixedText<N>(utf8ToGameText(value.get<std::string>()).value_or(""), fillOf(N));
}

template <std::size_t N>
Document weaponType(std::uint8_t code, const std::array<ovl::WeaponTypeName, N>& names) {
    for (const auto& entry : names)
        if (entry.code == code) return std::string(entry.text);
    return code;
}

template <std::size_t N>
std::uint8_t weaponCode(const Document& value, const std::array<ovl::WeaponTypeName, N>& names) {
    if (value.is_number()) return value.get<std::uint8_t>();
    for (const auto& entry : names)
        if (entry.text == value.get<std::string>()) return entry.code;
    return 0;
}

Document rank(std::uint8_t code) {
    if (auto name = pilots::rankName(code)) return std::string(*name);
    return code;
}

// Slot lists: the bytes of slot i in three parallel arrays.
template <std::size_t N, std::size_t M>
Document slots(const std::array<std::uint8_t, N>& type, const std::array<std::uint8_t, N>& start,
               const std::array<std::uint8_t, N>& end,
               const std::array<ovl::WeaponTypeName, M>& names) {
    Document list = Document::array();
    list.get_ref<Document::array_t&>().reserve(N);
    for (std::size_t i = 0; i < N; ++i) {
        Document& slot = list.emplace_back(Document::object());
        slot.get_ref<Document::object_t&>().reserve(3);
        slot["type"] = weaponType(type[i], names);
        slot["start_rack"] = start[i];
        slot["end_rack"] = end[i];
    }
    return list;
}

template <std::size_t N, std::size_t M>
void readSlots(const Document& list, std::array<std::uint8_t, N>& type,
               std::array<std::uint8_t, N>& start, std::array<std::uint8_t, N>& end,
               const std::array<ovl::WeaponTypeName, M>& names) {
    for (std::size_t i = 0; i < N; ++i) {
        type[i] = weaponCode(list[i]["type"], names);
        start[i] = list[i]["start_rack"].get<std::uint8_t>();
        end[i] = list[i]["end_rack"].get<std::uint8_t>();
    }
}

Document craftDocument(const ovl::ShipRecord& r, const ovl::ShipRacks& racks) {
    // Built key by key: an initializer list would copy every value once more.
    Document craft = Document::object();
    craft.get_ref<Document::object_t&>().reserve(16);
    craft["short_name"] = shownText(r.shortName);
    craft["long_name"] = shownText(r.longName);
    craft["cockpit_file"] = shownText(r.cockpitFileName);
    craft["engine_power"] = r.enginePower;
    craft["forward_shield"] = r.forwardShield;
    craft["rear_shield"] = r.rearShield;
    craft["hull"] = r.hull;
    craft["speed"] = r.speed;
    craft["acceleration"] = r.acceleration;
    craft["roll"] = r.roll;
    craft["pitch"] = r.pitch;
    craft["laser_link_mode"] = r.laserLinkMode;
    craft["laser_link_mode_byte2"] = r.laserLinkModeByte2;
    craft["energy_weapons"] = slots(r.energyWeaponType, r.energyWeaponStartRack,
                                    r.energyWeaponEndRack, ovl::kWeaponTypeNames);
    craft["projectile_weapons"] = slots(r.projectileWeaponType, r.projectileWeaponStartRack,
                                        r.projectileWeaponEndRack, ovl::kProjectileSlotNames);
    Document& rackList = craft["racks"] = Document::array();
    rackList.get_ref<Document::array_t&>().reserve(racks.size());
    for (const ovl::RackEntry& rack : racks) {
        Document& entry = rackList.emplace_back(Document::object());
        entry.get_ref<Document::object_t&>().reserve(4);
        entry["x"] = rack.x;
        entry["y"] = rack.y;
        entry["z"] = rack.z;
        entry["projectiles"] = rack.projectileCount;
    }
    return craft;
}

void readCraft(const Document& craft, ovl::ShipRecord& r, ovl::ShipRacks& racks) {
    r.shortName = storedText<3>(craft["short_name"]);
    r.longName = storedText<24>(craft["long_name"]);
    r.cockpitFileName = storedText<5>(craft["cockpit_file"]);
    r.enginePower = craft["engine_power"].get<std::int16_t>();
    r.forwardShield = craft["forward_shield"].get<std::int16_t>();
    r.rearShield = craft["rear_shield"].get<std::int16_t>();
    r.hull = craft["hull"].get<std::int16_t>();
    r.speed = craft["speed"].get<std::int16_t>();
    r.acceleration = craft["acceleration"].get<std::uint8_t>();
    r.roll = craft["roll"].get<std::uint8_t>();
    r.pitch = craft["pitch"].get<std::uint8_t>();
    r.laserLinkMode = craft["laser_link_mode"].get<std::uint8_t>();
    r.laserLinkModeByte2 = craft["laser_link_mode_byte2"].get<std::uint8_t>();
    readSlots(craft["energy_weapons"], r.energyWeaponType, r.energyWeaponStartRack,
              r.energyWeaponEndRack, ovl::kWeaponTypeNames);
    readSlots(craft["projectile_weapons"], r.projectileWeaponType, r.projectileWeaponStartRack,
              r.projectileWeaponEndRack, ovl::kProjectileSlotNames);
    for (std::size_t i = 0; i < racks.size(); ++i) {
        const Document& rack = craft["racks"][i];
        racks[i] = {rack["x"].get<std::int16_t>(), rack["y"].get<std::int16_t>(),
                    rack["z"].get<std::int16_t>(), rack["projectiles"].get<std::int16_t>()};
    }
}

}  // namespace

std::span<const FieldSpec> craftFields() { return kCraftFields; }
std::span<const ListSpec> craftLists() { return kCraftLists; }
std::span<const FieldSpec> settingFields() { return kSettingFields; }
std::span<const FieldSpec> pilotFields() { return kPilotFields; }

Document overlayDocument(const ovl::OverlayContents& c) {
    Document doc;
    doc["release"] = std::string(c.version->versionCode);
    doc["settings"] = {
        {"unlimited_laser_power", c.settings.unlimitedLaserPower},
        {"unlimited_projectiles", c.settings.unlimitedProjectiles},
        {"mission_timer_disabled", c.settings.missionTimerDisabled},
    };
    Document craft = Document::object();
    const auto names = ovl::craftListNames(*c.version);
    for (std::size_t i = 0; i < names.size(); ++i)
        craft[names[i]] = craftDocument(c.ships[i], c.racks[i]);
    doc["craft"] = std::move(craft);
    return doc;
}

Document pilotDocument(const pilots::PilotRecord& p) {
    Document doc;
    doc["pilot"] = {
        {"killed", p.killed},
        {"captured", p.captured},
        {"rank", rank(p.rankCode)},
        {"score", p.score},
        {"rating_points", p.ratingPoints},
    };
    return doc;
}

ovl::OverlayContents overlayFromDocument(const Document& doc, const ovl::GameVersion& version) {
    ovl::OverlayContents c;
    c.version = &version;
    const Document& s = doc["settings"];
    c.settings.unlimitedLaserPower = s["unlimited_laser_power"].get<bool>();
    c.settings.unlimitedProjectiles = s["unlimited_projectiles"].get<bool>();
    c.settings.missionTimerDisabled = s["mission_timer_disabled"].get<bool>();
    const auto names = ovl::craftListNames(version);
    c.ships.resize(names.size());
    c.racks.resize(names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
        readCraft(doc["craft"][names[i]], c.ships[i], c.racks[i]);
    return c;
}

pilots::PilotRecord pilotFromDocument(const Document& doc) {
    const Document& p = doc["pilot"];
    pilots::PilotRecord r;
    r.killed = p["killed"].get<bool>();
    r.captured = p["captured"].get<bool>();
    r.rankCode = p["rank"].is_number() ? p["rank"].get<std::uint8_t>()
                                       : pilots::rankCodeOf(p["rank"].get<std::string>());
    r.score = p["score"].get<std::int32_t>();
    r.ratingPoints = p["rating_points"].get<std::uint16_t>();
    return r;
}

Checked checkText(const FieldSpec& spec, std::string_view utf8) {
    std::string why;
    const auto bytes = utf8ToGameText(utf8, &why);
    if (!bytes) return {{}, why};
    std::string stored = *bytes;
    if (stored.size() > spec.width) {
        std::string why = "\"";
        why.append(utf8).append("\" is ").append(std::to_string(stored.size()));
        why.append(" characters, the field holds ").append(std::to_string(spec.width));
        return {{}, why};
    }
    const char fill = fillOf(spec.width);
    while (!stored.empty() && stored.back() == fill) stored.pop_back();
    return {gameTextToUtf8(stored), {}};
}

Checked checkInteger(const FieldSpec& spec, long long value) {
    long long low = spec.low, high = spec.high;
    if (spec.kind != FieldKind::Integer) low = 0, high = 255;
    if (value < low || value > high)
        return {{},
                std::to_string(value) + " is outside " + std::to_string(low) + " to " +
                    std::to_string(high)};
    const auto code = static_cast<std::uint8_t>(value);
    switch (spec.kind) {
    case FieldKind::EnergyType: return {weaponType(code, ovl::kWeaponTypeNames), {}};
    case FieldKind::ProjectileType: return {weaponType(code, ovl::kProjectileSlotNames), {}};
    case FieldKind::Rank: return {rank(code), {}};
    default: return {value, {}};
    }
}

Checked checkName(const FieldSpec& spec, std::string_view name) {
    std::string known;
    auto lookUp = [&](const auto& names, auto textOf) -> Checked {
        for (const auto& entry : names) {
            if (textOf(entry) == name) return {std::string(name), {}};
            known += (known.empty() ? "\"" : ", \"") + std::string(textOf(entry)) + "\"";
        }
        std::string why = "unknown name \"";
        why.append(name).append("\" (known: ").append(known).append(", or a number)");
        return {{}, why};
    };
    auto weaponText = [](const ovl::WeaponTypeName& e) { return e.text; };
    switch (spec.kind) {
    case FieldKind::EnergyType: return lookUp(ovl::kWeaponTypeNames, weaponText);
    case FieldKind::ProjectileType: return lookUp(ovl::kProjectileSlotNames, weaponText);
    case FieldKind::Rank: return lookUp(pilots::kRankNames, [](std::string_view n) { return n; });
    default: return {{}, "expected a number"};
    }
}

}  // namespace velkaro::cli
