#pragma once
// The three game-wide settings, kept in the file as the game's own x86
// instructions: a setting is switched on by overwriting its instruction with
// NOPs (0x90) and off by writing the instruction back.

#include <array>
#include <cstdint>
#include <optional>

#include "ovl/game_version.hpp"
#include "platform/file_system.hpp"

namespace velkaro::ovl {

struct SettingFlags {
    bool unlimitedLaserPower = false;
    bool unlimitedProjectiles = false;
    bool missionTimerDisabled = false;

    bool operator==(const SettingFlags&) const = default;
};

inline constexpr std::uint8_t kNop = 0x90;
// sub byte [bx+si+0x112], 4
inline constexpr std::array<std::uint8_t, 5> kLaserInstruction = {0x80, 0xA8, 0x12, 0x01, 0x04};
// dec byte [bx+0x113]
inline constexpr std::array<std::uint8_t, 4> kProjectileInstruction = {0xFE, 0x8F, 0x13, 0x01};
inline constexpr std::size_t kLaserPatchSize = kLaserInstruction.size();
inline constexpr std::size_t kProjectilePatchSize = kProjectileInstruction.size();
inline constexpr std::size_t kTimerPatchSize = 4;
static_assert(kTimerPatchSize == std::tuple_size_v<decltype(GameVersion::timerOriginalBytes)>);

// The bytes each site holds for a given setting.
std::array<std::uint8_t, kLaserPatchSize> laserPatchBytes(bool unlimitedLaserPower);
std::array<std::uint8_t, kProjectilePatchSize> projectilePatchBytes(bool unlimitedProjectiles);
std::array<std::uint8_t, kTimerPatchSize> timerPatchBytes(const GameVersion& version,
                                                          bool missionTimerDisabled);

// Reads the first byte of each site only: laser on unless 0x80, projectiles
// on unless 0xFE, timer disabled exactly when 0x90.
std::optional<SettingFlags> readSettingPatches(platform::ByteFile& file, const GameVersion& version,
                                               platform::Status* why = nullptr);

// Writes every byte of the laser, projectile and timer sites, in that order,
// after checking that the file holds all three.
platform::Status writeSettingPatches(platform::ByteFile& file, const GameVersion& version,
                                     const SettingFlags& flags);

}  // namespace velkaro::ovl
