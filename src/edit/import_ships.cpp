/*
 * Copies craft slots from one overlay file over the slots of the same index in another. The source
 * is decoded into memory first; the slots are then encoded into a memory copy of the destination,
 * which replaces the file in a single write. Both sides go through openRecognised, so release and
 * size are checked before a slot is read or changed. The two releases may differ: offsets come
 * from the destination's version.
 */
#include "edit/import_ships.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace velkaro::edit {

using platform::Status;

namespace {

// Release and size of an opened file.
ImportProblem recognise(platform::ByteFile& file, const ovl::GameVersion*& version,
                        std::string& reason) {
    Status why;
    version = ovl::detectGameVersion(file, &why);
    if (!version) {
        // A null version has two causes, told apart by the status: a failed one means the tag
        // could not be read, a good one that it was read and is not known.
        if (!why) {
            reason = why.message;
            return ImportProblem::ReadFailed;
        }
        reason = "no known version tag";
        return ImportProblem::NotRecognised;
    }
    if (Status size = ovl::checkOverlaySize(file, *version); !size) {
        reason = size.message;
        return ImportProblem::TooShort;
    }
    return ImportProblem::None;
}

// Opens `path` for reading and checks its release and size, as both sides
// do; null with the problem when it cannot be read as an overlay file.
std::unique_ptr<platform::ByteFile> openRecognised(platform::FileSystem& fs,
                                                   const std::string& path,
                                                   const ovl::GameVersion*& version,
                                                   ImportProblem& problem, std::string& reason) {
    Status why;
    auto file = fs.open(path, platform::OpenMode::ReadOnly, &why);
    if (!file) {
        problem = ImportProblem::CannotOpen;
        reason = why.message;
        return nullptr;
    }
    problem = recognise(*file, version, reason);
    if (problem != ImportProblem::None) return nullptr;
    return file;
}

}  // namespace

// A slot with power 0 or below is passed over, so the destination keeps its own craft at that
// index.
bool slotIsImported(const ovl::ShipRecord& record) { return record.enginePower > 0; }

ImportSource readImportSource(platform::FileSystem& fs, const std::string& path) {
    ImportSource out;
    // Clears version and slots, so a partial read cannot pass for a complete one.
    auto fail = [&out](ImportProblem p, std::string why) {
        out.version = nullptr;
        out.slots.clear();
        out.problem = p;
        out.reason = std::move(why);
        return out;
    };
    ImportProblem problem = ImportProblem::None;
    std::string reason;
    auto file = openRecognised(fs, path, out.version, problem, reason);
    if (!file) return fail(problem, reason);

    out.slots.reserve(static_cast<std::size_t>(out.version->shipCount));
    for (int i = 0; i < out.version->shipCount; ++i) {
        Status readWhy;
        auto ship = ovl::readShip(*file, *out.version, i, &readWhy);
        // One unreadable slot fails the whole source: an error at index 5 also drops slots 0 to 4.
        if (!ship) return fail(ImportProblem::ReadFailed, readWhy.message);
        out.slots.push_back(*ship);
    }
    return out;
}

ImportResult writeImportSlots(platform::FileSystem& fs, const std::string& path,
                              const ImportSource& source, const platform::FileIdentity* accepted) {
    ImportResult out;
    auto fail = [&out](ImportProblem p, std::string why) {
        out.problem = p;
        out.reason = std::move(why);
        out.slotsWritten = 0;
        return out;
    };
    // The version test catches a default-made ImportSource, whose problem is None although nothing
    // was read.
    if (source.problem != ImportProblem::None || !source.version)
        return fail(ImportProblem::ReadFailed, "no source slots to import");

    std::vector<std::uint8_t> bytes;
    // Noted before the read: the write takes only a file still in this state.
    const std::optional<platform::FileIdentity> readAs =
        accepted ? std::optional(*accepted) : fs.identify(path);
    {
        // This block ends the read handle's life before the file is replaced.
        ImportProblem problem = ImportProblem::None;
        std::string reason;
        auto file = openRecognised(fs, path, out.version, problem, reason);
        if (!file) return fail(problem, reason);
        // The whole file is read, not just its ship table, because the whole file is written back.
        bytes.resize(static_cast<std::size_t>(file->size()));
        if (Status st = file->read(0, bytes); !st)
            return fail(ImportProblem::ReadFailed, st.message);
    }
    const ovl::GameVersion& v = *out.version;
    int written = 0;
    // Stops at the smaller count: 8 source slots and 10 in the destination would touch indices 0
    // to 7 at most.
    for (int i = 0; i < v.shipCount && i < static_cast<int>(source.slots.size()); ++i) {
        const ovl::ShipData& ship = source.slots[static_cast<std::size_t>(i)];
        if (!slotIsImported(ship.record)) continue;
        // The raw pointer has no bounds check; it relies on the size check made in openRecognised
        // for this same version.
        ovl::encodeShip(
            ship.record, ship.racks,
            std::span<std::uint8_t, ovl::layout::kShipRecordSize>(
                bytes.data() + ovl::shipRecordOffset(v, i), ovl::layout::kShipRecordSize));
        ++written;
    }
    // Runs even when no slot qualified; the same bytes are then written back and the count is 0.
    out.write = platform::replaceContents(fs, path, bytes, readAs ? &*readAs : nullptr);
    if (!out.write.ok()) {
        // Set before fail, which returns a copy of `out`. Only the state Old counts as unchanged;
        // an uncertain state gives false.
        out.unchanged = out.write.state == platform::DiskState::Old;
        return fail(ImportProblem::WriteFailed, out.write.status.message);
    }
    out.slotsWritten = written;
    return out;
}

}  // namespace velkaro::edit
