/*
 * Turns a fixed table of craft figures into complete ship data. sampleCraft picks a table row or
 * the numbered user craft, copies its figures into the record, and then walks the weapon slots,
 * energy before projectile, placing the racks they name. The rack positions are the one random
 * part: they come from a generator seeded with both the seed and the craft index, so a craft comes
 * out the same whatever was asked for before it. The order of the draws is part of the result.
 */
#include "craft_samples.hpp"

#include <array>
#include <string>
#include <string_view>

#include "gen_random.hpp"
#include "ovl/weapon_types.hpp"

namespace velkaro::gen {

namespace {

// A weapon and the racks it uses, start to end with both ends included. Array entries that a table
// row leaves out are zeroed and so count as empty.
struct Slot {
    std::uint8_t type = 0;  // 0: empty
    std::uint8_t start = 0;
    std::uint8_t end = 0;
};

// Table rows fill these fields by position, so a field moved or added here needs the same change
// in each row.
struct Sample {
    std::string_view shortName;
    std::string_view longName;
    std::int16_t enginePower;
    std::int16_t forwardShield;
    std::int16_t rearShield;
    std::int16_t hull;
    std::int16_t speed;
    std::uint8_t acceleration;
    std::uint8_t roll;
    std::uint8_t pitch;
    std::string_view cockpitFileName;
    std::uint8_t laserLinkMode;
    std::array<Slot, 4> energy;
    std::array<Slot, 2> projectile;
    std::int16_t size;  // rough half-width, scales the rack positions
};

using namespace ovl;

// Index 0 to 16: the original craft; 17: B-Wing.
// clang-format off
constexpr std::array<Sample, 18> kSamples = {{
    {"XW", "X-Wing Starfighter", 1600, 400, 400, 300, 2200, 12, 20, 20, "XWCP", 4,
     {{{kRedLasers, 0, 3}}}, {{{kTorpedoes, 4, 5}}}, 40},
    {"YW", "Y-Wing Assault Fighter", 1300, 300, 300, 400, 1800, 8, 14, 14, "YWCP", 2,
     {{{kRedLasers, 0, 1}, {kIonCannons, 2, 3}}}, {{{kTorpedoes, 4, 5}}}, 35},
    {"AW", "A-Wing Interceptor", 2000, 250, 250, 150, 2800, 16, 28, 28, "AWCP", 2,
     {{{kRedLasers, 0, 1}}}, {{{kMissiles, 2, 3}}}, 25},
    {"T/F", "TIE Fighter", 1700, 0, 0, 150, 2400, 14, 24, 24, "TFCP", 2,
     {{{kRedLasers, 0, 1}}}, {}, 20},
    {"T/I", "TIE Interceptor", 1900, 0, 0, 200, 2600, 15, 30, 30, "TICP", 4,
     {{{kRedLasers, 0, 3}}}, {}, 22},
    {"T/B", "TIE Bomber", 1200, 0, 0, 400, 1600, 8, 12, 12, "TBCP", 2,
     {{{kRedLasers, 0, 1}}}, {{{kTorpedoes, 2, 3}, {kMissiles, 4, 5}}}, 30},
    {"GUN", "Assault Gunboat", 1500, 300, 300, 500, 2000, 10, 16, 16, "GBCP", 2,
     {{{kRedLasers, 0, 1}, {kIonCannons, 2, 3}}}, {{{kMissiles, 4, 5}}}, 35},
    {"TRN", "Stormtrooper Transport", 1100, 300, 300, 600, 1400, 6, 8, 8, "TRCP", 1,
     {{{kRedLasers, 0, 1}}}, {}, 50},
    {"SHU", "Lambda Shuttle", 1000, 400, 400, 800, 1300, 5, 6, 6, "SHCP", 1,
     {{{kRedLasers, 0, 1}}}, {}, 60},
    {"TUG", "Space Tug", 800, 100, 100, 400, 1000, 4, 6, 6, "TGCP", 1, {}, {}, 30},
    {"CN", "Cargo Container", 0, 0, 0, 1000, 0, 0, 0, 0, "CNCP", 1, {}, {}, 40},
    {"FRT", "Medium Freighter", 700, 500, 500, 2000, 900, 3, 3, 3, "FRCP", 1,
     {{{kRedLasers, 0, 1}}}, {}, 120},
    {"CRS", "Calamari Cruiser", 600, 8000, 8000, 12000, 700, 2, 2, 2, "CRCP", 1,
     {{{kRedLasers, 0, 5}, {kIonCannons, 6, 9}}}, {}, 600},
    {"FRG", "Escort Frigate", 650, 5000, 5000, 8000, 800, 2, 2, 2, "FGCP", 1,
     {{{kRedLasers, 0, 3}, {kIonCannons, 4, 5}}}, {}, 400},
    {"CRV", "Corellian Corvette", 700, 3000, 3000, 5000, 900, 3, 3, 3, "CVCP", 1,
     {{{kRedLasers, 0, 3}}}, {}, 250},
    {"SD", "Imperial Star Destroyer", 500, 20000, 20000, 32000, 600, 1, 1, 1, "SDCP", 1,
     {{{kRedLasers, 0, 5}, {kIonCannons, 6, 11}}}, {}, 1600},
    {"T/A", "TIE Advanced", 2100, 300, 300, 250, 2700, 16, 30, 30, "TACP", 2,
     {{{kRedLasers, 0, 1}}}, {{{kMissiles, 2, 3}}}, 24},
    {"BW", "B-Wing Assault Fighter", 1400, 450, 450, 450, 1900, 9, 16, 16, "BWCP", 2,
     {{{kRedLasers, 0, 2}, {kIonCannons, 3, 5}}}, {{{kTorpedoes, 6, 7}}}, 45},
}};

// The trailing blank in the long name stands before the slot number.
constexpr Sample kUserSample = {"U", "User Craft ", 1500, 200, 200, 200, 2000, 10, 15, 15, "UCP", 1,
                                {}, {}, 30};
// clang-format on

std::int16_t projectilesPerRack(std::uint8_t type) { return type == kTorpedoes ? 3 : 4; }

}  // namespace

// The first user-defined index of a release yields U1, User Craft 1 and U1CP. An index that is
// negative, or below the standard count but past the table, gets the user figures without a
// number.
ShipData sampleCraft(const GameVersion& version, int index, std::uint32_t seed) {
    Sample sample = kUserSample;
    std::string user;
    if (index >= version.standardShipCount) {
        // "U1 " / "User Craft 1": one numbered name per user-defined slot.
        user = std::to_string(index - version.standardShipCount + 1);
    } else if (index >= 0 && index < static_cast<int>(kSamples.size())) {
        sample = kSamples[static_cast<std::size_t>(index)];
    }

    ShipData ship;
    ShipRecord& r = ship.record;
    r.shortName = std::string(sample.shortName) + user;
    // The second argument pads with NUL, where the other names are padded with blanks.
    r.longName.assign(std::string(sample.longName) + user, '\0');
    r.enginePower = sample.enginePower;
    r.forwardShield = sample.forwardShield;
    r.rearShield = sample.rearShield;
    r.hull = sample.hull;
    r.speed = sample.speed;
    r.acceleration = sample.acceleration;
    r.roll = sample.roll;
    r.pitch = sample.pitch;
    r.cockpitFileName =
        user.empty() ? std::string(sample.cockpitFileName) : std::string("U") + user + "CP";
    r.laserLinkMode = sample.laserLinkMode;
    r.laserLinkModeByte2 = 0;

    // Seed 1 with index 5 gives 1000008 and seed 2 with index 0 gives 2000006, so neighbouring
    // seeds do not share a start for craft indexes below 1000003.
    GenRandom random(seed * 1000003ull + static_cast<std::uint64_t>(index));
    // Draws x, y and z in turn for each rack; a rack named by two slots is drawn again and keeps
    // the later values.
    auto placeRacks = [&](const Slot& slot, bool projectile) {
        for (int rack = slot.start; rack <= slot.end && rack < kRackCount; ++rack) {
            RackEntry& entry = ship.racks[static_cast<std::size_t>(rack)];
            entry.x = static_cast<std::int16_t>(random.range(-sample.size, sample.size));
            // Half the spread of x: size 25 gives -12 to 12, since the division rounds toward
            // zero.
            entry.y = static_cast<std::int16_t>(random.range(-sample.size / 2, sample.size / 2));
            // Starting at 1 keeps z of a placed rack above zero.
            entry.z = static_cast<std::int16_t>(random.range(1, sample.size));
            entry.projectileCount = projectile ? projectilesPerRack(slot.type) : 0;
        }
    };
    for (std::size_t i = 0; i < sample.energy.size(); ++i) {
        const Slot& slot = sample.energy[i];
        r.energyWeaponType[i] = slot.type;
        r.energyWeaponStartRack[i] = slot.start;
        r.energyWeaponEndRack[i] = slot.end;
        // The range 0 to 0 of an empty slot would otherwise place rack 0.
        if (slot.type != 0) placeRacks(slot, false);
    }
    for (std::size_t i = 0; i < sample.projectile.size(); ++i) {
        const Slot& slot = sample.projectile[i];
        r.projectileWeaponType[i] = slot.type;
        r.projectileWeaponStartRack[i] = slot.start;
        r.projectileWeaponEndRack[i] = slot.end;
        if (slot.type != 0) placeRacks(slot, true);
    }
    return ship;
}

}  // namespace velkaro::gen
