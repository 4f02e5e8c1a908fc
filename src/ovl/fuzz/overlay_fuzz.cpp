// Overlay reading on arbitrary bytes of any length: recognition, every craft
// of every release, the settings, and the whole-file reader and writer.
// Besides not crashing: a read never claims more than the file holds, and
// writing back what was read leaves every byte as it was, except the patch
// sites, of which only the first byte is read.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "ovl/game_version.hpp"
#include "ovl/overlay_file.hpp"
#include "ovl/setting_patches.hpp"
#include "ovl/ship_io.hpp"
#include "platform/fuzz/memory_file_system.hpp"
#include "platform/memory_byte_file.hpp"

namespace {

using namespace velkaro;
using Bytes = std::vector<std::uint8_t>;

// The line of a broken invariant is printed: the stack of an inlined check names none.
void require(bool condition, unsigned line = __builtin_LINE()) {
    if (condition) return;
    std::fprintf(stderr, "broken invariant at line %u\n", line);
    std::abort();
}

bool holdsTag(const Bytes& b, const ovl::GameVersion& v) {
    if (std::uint64_t{v.tagOffset} + v.tag.size() > b.size()) return false;
    return std::equal(
        v.tag.begin(), v.tag.end(), b.begin() + v.tagOffset,
        [](char c, std::uint8_t byte) { return static_cast<std::uint8_t>(c) == byte; });
}

const ovl::GameVersion* firstTag(const Bytes& b) {
    for (const ovl::GameVersion& v : ovl::kGameVersions)
        if (holdsTag(b, v)) return &v;
    return nullptr;
}

// Every craft of release `v` read from `file` and written back into `copy`.
void readEveryCraft(platform::ByteFile& file, platform::MemoryByteFile& copy,
                    const ovl::GameVersion& v) {
    for (int i = -1; i <= v.shipCount; ++i) {
        platform::Status why;
        const auto ship = ovl::readShip(file, v, i, &why);
        const bool fits = i >= 0 && i < v.shipCount &&
                          ovl::shipRecordOffset(v, i) + ovl::layout::kShipRecordSize <= file.size();
        require(ship.has_value() == fits);
        require(why.ok == fits && (fits || !why.message.empty()));
        const platform::Status written =
            ovl::writeShip(copy, v, i, ship ? ship->record : ovl::ShipRecord{},
                           ship ? ship->racks : ovl::ShipRacks{});
        require(written.ok == fits);
    }
}

void readSettings(platform::ByteFile& file, const ovl::GameVersion& v, const Bytes& b) {
    const auto flags = ovl::readSettingPatches(file, v);
    const std::uint64_t end =
        std::max({std::uint64_t{v.laserPatchOffset} + ovl::kLaserPatchSize,
                  std::uint64_t{v.projectilePatchOffset} + ovl::kProjectilePatchSize,
                  std::uint64_t{v.timerPatchOffset} + ovl::kTimerPatchSize});
    require(flags.has_value() == (b.size() >= end));
    if (!flags) return;
    require(flags->unlimitedLaserPower == (b[v.laserPatchOffset] != 0x80));
    require(flags->unlimitedProjectiles == (b[v.projectilePatchOffset] != 0xFE));
    require(flags->missionTimerDisabled == (b[v.timerPatchOffset] == 0x90));
}

// The whole-file reader, then its writer over what it read.
void wholeFile(const Bytes& b) {
    platform::fuzz::MemoryFileSystem fs;
    fs.put("X.OVL", b);
    ovl::ReadOutcome read = ovl::readOverlayFile(fs, "X.OVL");
    const ovl::GameVersion* tagged = firstTag(b);
    if (!tagged) {
        require(read.problem == ovl::ReadProblem::NotRecognised);
        return;
    }
    if (b.size() < ovlTableEnd(*tagged)) {
        require(read.problem == ovl::ReadProblem::TooShort);
        return;
    }
    require(read.problem == ovl::ReadProblem::None && read.contents.version == tagged);
    require(read.contents.ships.size() == static_cast<std::size_t>(tagged->shipCount));

    require(ovl::writeOverlayFile(fs, "X.OVL", read.contents).ok);
    const Bytes& after = fs.bytes("X.OVL");
    require(after.size() == b.size());
    Bytes expected = b;
    const ovl::SettingFlags& s = read.contents.settings;
    const auto laser = ovl::laserPatchBytes(s.unlimitedLaserPower);
    const auto projectile = ovl::projectilePatchBytes(s.unlimitedProjectiles);
    const auto timer = ovl::timerPatchBytes(*tagged, s.missionTimerDisabled);
    std::copy(laser.begin(), laser.end(), expected.begin() + tagged->laserPatchOffset);
    std::copy(projectile.begin(), projectile.end(),
              expected.begin() + tagged->projectilePatchOffset);
    std::copy(timer.begin(), timer.end(), expected.begin() + tagged->timerPatchOffset);
    require(after == expected);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Bytes bytes(data, data + size);
    platform::MemoryByteFile file(bytes);
    platform::MemoryByteFile copy(bytes);

    platform::Status why;
    const ovl::GameVersion* detected = ovl::detectGameVersion(file, &why);
    require(why.ok && detected == firstTag(bytes));

    for (const ovl::GameVersion& v : ovl::kGameVersions) {
        readEveryCraft(file, copy, v);
        readSettings(file, v, bytes);
        require(ovl::checkOverlaySize(file, v).ok == (size >= ovlTableEnd(v)));
    }
    // Writing back every craft exactly as read changes nothing.
    require(copy.bytes() == bytes);
    wholeFile(bytes);
    return 0;
}
