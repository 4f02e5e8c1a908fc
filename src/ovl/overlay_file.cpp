/*
 * Loads an overlay file into an OverlayContents and saves one back. Loading finds the release,
 * checks the size, decodes the craft and then reads the settings; the later steps rely on the
 * release and size settled by the first two. Saving reads the file on disk again, lays the
 * contents over those fresh bytes with putContents and hands the result to replaceContents, so
 * bytes that no field or patch site covers come from the current file and not from the earlier
 * load.
 */
#include "ovl/overlay_file.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "ovl/ship_io.hpp"

namespace velkaro::ovl {

using platform::Status;

ReadOutcome readOverlayFile(platform::FileSystem& fs, const std::string& path, KeepBytes keep) {
    ReadOutcome out;
    // Empties whatever was gathered before setting the problem, so a settings read that fails
    // after the craft were decoded still hands back no contents.
    auto fail = [&out](ReadProblem p, std::string why) {
        out.contents = {};
        out.fileBytes.clear();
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
        // A null version has two causes, and detectWhy separates a read error from a file without
        // a known tag.
        if (!detectWhy.ok) return fail(ReadProblem::ReadFailed, detectWhy.message);
        return fail(ReadProblem::NotRecognised, "no known version tag");
    }
    if (Status size = checkOverlaySize(*file, *version); !size)
        return fail(ReadProblem::TooShort, size.message);

    OverlayContents& c = out.contents;
    c.version = version;
    c.ships.resize(static_cast<std::size_t>(version->shipCount));
    c.racks.resize(static_cast<std::size_t>(version->shipCount));
    // The whole file in one read (checkOverlaySize has seen it hold the
    // table): a Save As writes from it, whatever becomes of the file.
    // Otherwise the table alone.
    const std::uint64_t tableStart = shipRecordOffset(*version, 0);
    std::vector<std::uint8_t> table;
    std::vector<std::uint8_t>& bytes = keep == KeepBytes::WholeFile ? out.fileBytes : table;
    // The file offset that bytes[0] stands for. Craft 1 of release 1.0 lies at 177633 + 224 =
    // 177857: index 177857 in the whole file, but 224 when the table alone is read.
    const std::uint64_t origin = keep == KeepBytes::WholeFile ? 0 : tableStart;
    // For release 1.0 the table alone is 182561 - 177633 = 4928 bytes, 22 records of 224.
    bytes.resize(keep == KeepBytes::WholeFile
                     ? static_cast<std::size_t>(file->size())
                     : static_cast<std::size_t>(shipRecordOffset(*version, version->shipCount) -
                                                tableStart));
    if (Status readWhy = file->read(origin, bytes); !readWhy)
        return fail(ReadProblem::ReadFailed, readWhy.message);
    for (std::size_t i = 0; i < c.ships.size(); ++i) {
        const ShipData ship = decodeShip(std::span<const std::uint8_t, layout::kShipRecordSize>(
            bytes.data() + (shipRecordOffset(*version, static_cast<int>(i)) - origin),
            layout::kShipRecordSize));
        c.ships[i] = ship.record;
        c.racks[i] = ship.racks;
    }
    Status patchWhy;
    // Goes back to the file because the patch sites lie before the ship table and are absent from
    // bytes when the table alone was read.
    auto flags = readSettingPatches(*file, *version, &patchWhy);
    if (!flags) return fail(ReadProblem::ReadFailed, patchWhy.message);
    c.settings = *flags;
    return out;
}

// Checks nothing itself: c.version must be set, ships and racks must hold shipCount entries, and
// the span must reach the end of the ship table. Records are encoded over the bytes already in the
// span, so those that no field names survive.
void putContents(std::span<std::uint8_t> file, const OverlayContents& c, SettingSites sites) {
    const GameVersion& v = *c.version;
    for (int i = 0; i < v.shipCount; ++i) {
        const auto index = static_cast<std::size_t>(i);
        encodeShip(c.ships[index], c.racks[index],
                   file.subspan(shipRecordOffset(v, i)).first<layout::kShipRecordSize>());
    }
    const SettingFlags& f = c.settings;
    const auto put = [&file](std::uint64_t at, std::span<const std::uint8_t> bytes) {
        std::copy(bytes.begin(), bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(at));
    };
    // A site left out keeps its bytes exactly. This matters because loading looks at one byte per
    // site: a laser site that starts with 0x80 but continues differently reads as off, and writing
    // it puts the standard five bytes there.
    if (sites.laser) put(v.laserPatchOffset, laserPatchBytes(f.unlimitedLaserPower));
    if (sites.projectile)
        put(v.projectilePatchOffset, projectilePatchBytes(f.unlimitedProjectiles));
    if (sites.timer) put(v.timerPatchOffset, timerPatchBytes(v, f.missionTimerDisabled));
}

std::vector<std::uint8_t> overlayBytesWith(std::vector<std::uint8_t> base,
                                           const OverlayContents& c) {
    putContents(base, c);
    return base;
}

std::optional<std::vector<std::uint8_t>> overlayBytesOnDisk(platform::FileSystem& fs,
                                                            const std::string& path,
                                                            const OverlayContents& c, Status& why) {
    // Must come before c.version is dereferenced, and it also secures the indexing of ships and
    // racks in putContents.
    if (!c.version || c.ships.size() != static_cast<std::size_t>(c.version->shipCount) ||
        c.racks.size() != c.ships.size()) {
        why = Status::failure("nothing loaded to write");
        return std::nullopt;
    }
    const GameVersion& v = *c.version;
    std::vector<std::uint8_t> bytes;
    {
        // The handle is confined to this block, so it is out of scope before writeOverlayFile
        // replaces the file.
        auto file = fs.open(path, platform::OpenMode::ReadOnly, &why);
        if (!file) return std::nullopt;
        // Never write one release's layout into another's file.
        Status detectWhy;
        const GameVersion* found = detectGameVersion(*file, &detectWhy);
        // Tested before the comparison below, which would otherwise report a read error as a
        // missing tag.
        if (!detectWhy.ok) {
            why = detectWhy;
            return std::nullopt;
        }
        // Compares addresses, not values: c.version has to point into kGameVersions, as the
        // pointer stored by readOverlayFile does.
        if (found != &v) {
            why = Status::failure("the file no longer carries the " + std::string(v.tag) + " tag");
            return std::nullopt;
        }
        if (Status size = checkOverlaySize(*file, v); !size) {
            why = size;
            return std::nullopt;
        }
        // Sized by the file and not by ovlTableEnd, so anything after the ship table is carried
        // over.
        bytes.resize(static_cast<std::size_t>(file->size()));
        if (Status st = file->read(0, bytes); !st) {
            why = st;
            return std::nullopt;
        }
    }
    return overlayBytesWith(std::move(bytes), c);
}

Status writeOverlayFile(platform::FileSystem& fs, const std::string& path, const OverlayContents& c,
                        platform::WriteOutcome* outcome, std::vector<std::uint8_t>* written) {
    platform::WriteOutcome none;
    platform::WriteOutcome& out = outcome ? *outcome : none;
    // Cleared up front so that an outcome reused by the caller does not show an earlier result.
    out = {};
    Status why;
    // Noted before the read: the write takes only a file still in this state.
    const std::optional<platform::FileIdentity> readAs = fs.identify(path);
    std::optional<std::vector<std::uint8_t>> bytes = overlayBytesOnDisk(fs, path, c, why);
    if (!bytes) {
        out.status = why;
        return why;
    }
    out = platform::replaceContents(fs, path, *bytes, readAs ? &*readAs : nullptr);
    // Filled even when the replacement failed, but left untouched when the bytes could not be
    // built. The move has to follow replaceContents, which still needs them.
    if (written) *written = std::move(*bytes);
    return out.status;
}

}  // namespace velkaro::ovl
