/*
 * Translates between the three setting flags and the instruction bytes at their patch sites. The
 * functions that choose a site's bytes are used both by writeSettingPatches and by putContents, so
 * a setting is stored the same way on either path. Reading and writing through a ByteFile both
 * start with checkSites, which refuses a file that does not reach the end of the furthest site.
 */
#include "ovl/setting_patches.hpp"

#include <algorithm>
#include <string>

namespace velkaro::ovl {

namespace {

using platform::Status;

template <std::size_t N>
std::array<std::uint8_t, N> nops() {
    std::array<std::uint8_t, N> bytes{};
    bytes.fill(kNop);
    return bytes;
}

Status checkSites(const platform::ByteFile& file, const GameVersion& version) {
    // Takes the furthest end, so the order of the sites does not matter. For release 1.0 the ends
    // are 75339, 76212 and 10553, so 76212 bytes are needed.
    std::uint64_t end =
        std::max({std::uint64_t{version.laserPatchOffset} + kLaserPatchSize,
                  std::uint64_t{version.projectilePatchOffset} + kProjectilePatchSize,
                  std::uint64_t{version.timerPatchOffset} + kTimerPatchSize});
    if (file.size() < end) {
        return Status::failure("file is " + std::to_string(file.size()) + " bytes, needs " +
                               std::to_string(end));
    }
    return Status::success();
}

// Sets out even when the read fails, so the caller has to look at the status before using it.
Status readFirstByte(platform::ByteFile& file, std::uint32_t offset, std::uint8_t& out) {
    std::array<std::uint8_t, 1> byte{};
    Status status = file.read(offset, byte);
    out = byte[0];
    return status;
}

}  // namespace

std::array<std::uint8_t, kLaserPatchSize> laserPatchBytes(bool unlimitedLaserPower) {
    return unlimitedLaserPower ? nops<kLaserPatchSize>() : kLaserInstruction;
}

std::array<std::uint8_t, kProjectilePatchSize> projectilePatchBytes(bool unlimitedProjectiles) {
    return unlimitedProjectiles ? nops<kProjectilePatchSize>() : kProjectileInstruction;
}

std::array<std::uint8_t, kTimerPatchSize> timerPatchBytes(const GameVersion& version,
                                                          bool missionTimerDisabled) {
    // The original bytes come from the release because they differ: 1.0 ends in 0x87, 0xC3 and 1.2
    // in 0xC7, 0xC5.
    return missionTimerDisabled ? nops<kTimerPatchSize>() : version.timerOriginalBytes;
}

std::optional<SettingFlags> readSettingPatches(platform::ByteFile& file, const GameVersion& version,
                                               Status* why) {
    std::uint8_t laser = 0;
    std::uint8_t projectile = 0;
    std::uint8_t timer = 0;
    Status status = checkSites(file, version);
    // Each read runs only while the status is good, so the first failure is the one reported.
    if (status) status = readFirstByte(file, version.laserPatchOffset, laser);
    if (status) status = readFirstByte(file, version.projectilePatchOffset, projectile);
    if (status) status = readFirstByte(file, version.timerPatchOffset, timer);
    if (why) *why = status;
    if (!status) {
        return std::nullopt;
    }
    SettingFlags flags;
    // The tests are not symmetric for an unfamiliar byte: 0x00 at all three sites gives unlimited
    // laser power and projectiles, but a timer that is not disabled.
    flags.unlimitedLaserPower = laser != kLaserInstruction[0];
    flags.unlimitedProjectiles = projectile != kProjectileInstruction[0];
    flags.missionTimerDisabled = timer == kNop;
    return flags;
}

Status writeSettingPatches(platform::ByteFile& file, const GameVersion& version,
                           const SettingFlags& flags) {
    // Done before the first write, so a file that is too short is left unchanged. A write that
    // fails later leaves the sites before it already written.
    if (Status status = checkSites(file, version); !status) {
        return status;
    }
    if (Status status =
            file.write(version.laserPatchOffset, laserPatchBytes(flags.unlimitedLaserPower));
        !status) {
        return status;
    }
    if (Status status = file.write(version.projectilePatchOffset,
                                   projectilePatchBytes(flags.unlimitedProjectiles));
        !status) {
        return status;
    }
    return file.write(version.timerPatchOffset,
                      timerPatchBytes(version, flags.missionTimerDisabled));
}

}  // namespace velkaro::ovl
