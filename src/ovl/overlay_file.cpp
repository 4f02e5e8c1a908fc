#include "ovl/overlay_file.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "ovl/ship_io.hpp"

namespace velkaro::ovl {

using platform::Status;

ReadOutcome readOverlayFile(platform::FileSystem& fs, const std::string& path) {
    ReadOutcome out;
    auto fail = [&out](ReadProblem p, std::string why) {
        out.contents = {};
        out.problem = p;
        out.reason = std::move(why);
        return out;
    };
    Status why;
    auto file = fs.open(path, platform::OpenMode::ReadOnly, &why);
    if (!file) return fail(ReadProblem::CannotOpen, why.message);

    Status detectWhy;
    const GameVersion* version = detectGameVersion(*file, &detectWhy);
    if (!version) {
        if (!detectWhy.ok) return fail(ReadProblem::ReadFailed, detectWhy.message);
        return fail(ReadProblem::NotRecognised, "no known version tag");
    }
    if (Status size = checkOverlaySize(*file, *version); !size)
        return fail(ReadProblem::TooShort, size.message);

    OverlayContents& c = out.contents;
    c.version = version;
    c.ships.resize(static_cast<std::size_t>(version->shipCount));
    c.racks.resize(static_cast<std::size_t>(version->shipCount));
    // The table in one read (checkOverlaySize has seen the file hold it),
    // each record decoded from it: one system call instead of one a craft.
    std::vector<std::uint8_t> table(
        static_cast<std::size_t>(ovlTableEnd(*version) - version->shipTableOffset));
    if (Status readWhy = file->read(version->shipTableOffset, table); !readWhy)
        return fail(ReadProblem::ReadFailed, readWhy.message);
    for (std::size_t i = 0; i < c.ships.size(); ++i) {
        const ShipData ship = decodeShip(std::span<const std::uint8_t, layout::kShipRecordSize>(
            table.data() + i * layout::kShipRecordSize, layout::kShipRecordSize));
        c.ships[i] = ship.record;
        c.racks[i] = ship.racks;
    }
    Status patchWhy;
    auto flags = readSettingPatches(*file, *version, &patchWhy);
    if (!flags) return fail(ReadProblem::ReadFailed, patchWhy.message);
    c.settings = *flags;
    return out;
}

namespace {

// The owned bytes of a file as they were before a save, for putting back.
struct Snapshot {
    std::vector<std::uint8_t> table;
    std::array<std::uint8_t, kLaserPatchSize> laser{};
    std::array<std::uint8_t, kProjectilePatchSize> projectile{};
    std::array<std::uint8_t, kTimerPatchSize> timer{};

    bool operator==(const Snapshot&) const = default;
};

Status takeSnapshot(platform::ByteFile& file, const GameVersion& v, Snapshot& s) {
    s.table.resize(static_cast<std::size_t>(ovlTableEnd(v) - v.shipTableOffset));
    if (Status st = file.read(v.shipTableOffset, s.table); !st) return st;
    if (Status st = file.read(v.laserPatchOffset, s.laser); !st) return st;
    if (Status st = file.read(v.projectilePatchOffset, s.projectile); !st) return st;
    return file.read(v.timerPatchOffset, s.timer);
}

// Best effort: only owned bytes are written, with the values they had.
// True when every write and the flush succeeded.
bool restoreSnapshot(platform::ByteFile& file, const GameVersion& v, const Snapshot& s) {
    bool ok = true;
    for (int i = 0; i < v.shipCount; ++i) {
        const auto* at = s.table.data() + static_cast<std::size_t>(i) * layout::kShipRecordSize;
        const ShipData old = decodeShip(std::span<const std::uint8_t, layout::kShipRecordSize>(
            at, layout::kShipRecordSize));
        ok = writeShip(file, v, i, old.record, old.racks).ok && ok;
    }
    ok = file.write(v.laserPatchOffset, s.laser).ok && ok;
    ok = file.write(v.projectilePatchOffset, s.projectile).ok && ok;
    ok = file.write(v.timerPatchOffset, s.timer).ok && ok;
    return file.flush().ok && ok;
}

}  // namespace

Status writeOverlayFile(platform::FileSystem& fs, const std::string& path, const OverlayContents& c,
                        bool* unchanged) {
    if (unchanged) *unchanged = true;
    if (!c.version || c.ships.size() != static_cast<std::size_t>(c.version->shipCount) ||
        c.racks.size() != c.ships.size())
        return Status::failure("nothing loaded to write");
    const GameVersion& v = *c.version;
    Status why;
    auto file = fs.open(path, platform::OpenMode::ReadWrite, &why);
    if (!file) return why;
    // Never write one release's layout into another's file.
    Status detectWhy;
    const GameVersion* found = detectGameVersion(*file, &detectWhy);
    if (!detectWhy.ok) return detectWhy;
    if (found != &v) return Status::failure("the file no longer carries the " + std::string(v.tag) + " tag");
    if (Status size = checkOverlaySize(*file, v); !size) return size;

    Snapshot before;
    if (Status st = takeSnapshot(*file, v, before); !st) return st;

    // Records and patch sites that hold their bytes already are left alone:
    // the file ends the same, with fewer write calls and pages to flush.
    Status st;
    for (int i = 0; i < v.shipCount && st; ++i) {
        const auto index = static_cast<std::size_t>(i);
        const std::span<const std::uint8_t, layout::kShipRecordSize> old(
            before.table.data() + index * layout::kShipRecordSize, layout::kShipRecordSize);
        RecordBytes now;
        std::copy(old.begin(), old.end(), now.begin());
        encodeShip(c.ships[index], c.racks[index], now);
        if (!std::equal(now.begin(), now.end(), old.begin()))
            st = writeShip(*file, v, i, c.ships[index], c.racks[index]);
    }
    const SettingFlags& f = c.settings;
    const bool patchesDiffer = laserPatchBytes(f.unlimitedLaserPower) != before.laser ||
                               projectilePatchBytes(f.unlimitedProjectiles) != before.projectile ||
                               timerPatchBytes(v, f.missionTimerDisabled) != before.timer;
    if (st && patchesDiffer) st = writeSettingPatches(*file, v, f);
    if (st) st = file->flush();
    if (!st && !restoreSnapshot(*file, v, before) && unchanged) {
        // The failed writes may not have reached the file at all.
        Snapshot now;
        *unchanged = takeSnapshot(*file, v, now).ok && now == before;
    }
    return st;
}

}  // namespace velkaro::ovl
