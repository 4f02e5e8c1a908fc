/*
 * Copies ship slots from one overlay file to another in two steps: readImportSource loads every
 * slot into memory, then writeImportSlots puts the used ones into the same positions of the
 * destination. Both recognise the file's release and check its size before touching ship data, and
 * both report problems in the returned result. The write keeps a copy of the old table so that a
 * failure can be rolled back.
 */
#include "transfer/import_ships.hpp"

#include <cstddef>
#include <cstdint>
#include <span>

namespace velkaro::transfer {

using platform::Status;

namespace {

// Release and size of an opened file, the checks both sides share.
ImportProblem recognise(platform::ByteFile& file, const ovl::GameVersion*& version,
                        std::string& reason) {
    // A missing version has two causes, told apart by `why`: a failed status means the file could
    // not be read, a good one means it was read but carries no known tag.
    Status why;
    version = ovl::detectGameVersion(file, &why);
    if (!version) {
        if (!why) {
            reason = why.message;
            return ImportProblem::ReadFailed;
        }
        reason = "no known version tag";
        return ImportProblem::NotRecognised;
    }
    // `version` is already set when this check fails, so a caller that must not expose it has to
    // clear it, as readImportSource does.
    if (Status size = ovl::checkOverlaySize(file, *version); !size) {
        reason = size.message;
        return ImportProblem::TooShort;
    }
    return ImportProblem::None;
}

using RecordSpan = std::span<const std::uint8_t, ovl::layout::kShipRecordSize>;

// A view into `table`, not a copy, so the table must outlive it. The index is not checked: it must
// be a slot that the table holds.
RecordSpan recordIn(const std::vector<std::uint8_t>& table, int index) {
    return RecordSpan(table.data() + static_cast<std::size_t>(index) * ovl::layout::kShipRecordSize,
                      ovl::layout::kShipRecordSize);
}

// Best effort: the old values of the named fields of the slots in `written`.
// True when every write and the flush succeeded.
bool putBack(platform::ByteFile& file, const ovl::GameVersion& v,
             const std::vector<std::uint8_t>& oldTable, const std::vector<int>& written) {
    bool ok = true;
    for (int index : written) {
        const ovl::ShipData old = ovl::decodeShip(recordIn(oldTable, index));
        // The write stands to the left of `&&` so that it runs even after an earlier failure; the
        // other way round, the first failure would skip the remaining slots. The flush below
        // follows the same pattern.
        ok = ovl::writeShip(file, v, index, old.record, old.racks).ok && ok;
    }
    return file.flush().ok && ok;
}

}  // namespace

// Engine power marks a slot as used. A slot with zero is skipped, so the destination keeps its own
// ship there.
bool slotIsImported(const ovl::ShipRecord& record) { return record.enginePower > 0; }

ImportSource readImportSource(platform::FileSystem& fs, const std::string& path) {
    ImportSource out;
    // Drops the version and the slots read so far, so a failed result never carries part of a
    // table.
    auto fail = [&out](ImportProblem p, std::string why) {
        out.version = nullptr;
        out.slots.clear();
        out.problem = p;
        out.reason = std::move(why);
        return out;
    };
    Status why;
    auto file = fs.open(path, platform::OpenMode::ReadOnly, &why);
    if (!file) return fail(ImportProblem::CannotOpen, why.message);
    std::string reason;
    if (ImportProblem p = recognise(*file, out.version, reason); p != ImportProblem::None)
        return fail(p, reason);

    out.slots.reserve(static_cast<std::size_t>(out.version->shipCount));
    for (int i = 0; i < out.version->shipCount; ++i) {
        Status readWhy;
        auto ship = ovl::readShip(*file, *out.version, i, &readWhy);
        // One unreadable slot fails the whole source: if slot 5 cannot be read, slots 0 to 4 are
        // discarded too.
        if (!ship) return fail(ImportProblem::ReadFailed, readWhy.message);
        out.slots.push_back(*ship);
    }
    return out;
}

ImportResult writeImportSlots(platform::FileSystem& fs, const std::string& path,
                              const ImportSource& source) {
    ImportResult out;
    auto fail = [&out](ImportProblem p, std::string why) {
        out.problem = p;
        out.reason = std::move(why);
        out.slotsWritten = 0;
        return out;
    };
    // Checked before the destination is opened, so an unusable source leaves that file alone.
    if (source.problem != ImportProblem::None || !source.version)
        return fail(ImportProblem::ReadFailed, "no source slots to import");

    Status why;
    auto file = fs.open(path, platform::OpenMode::ReadWrite, &why);
    if (!file) return fail(ImportProblem::CannotOpen, why.message);
    std::string reason;
    if (ImportProblem p = recognise(*file, out.version, reason); p != ImportProblem::None)
        return fail(p, reason);
    const ovl::GameVersion& v = *out.version;

    std::vector<int> toWrite;
    // Slots are matched by index up to the smaller of the two counts. With 20 source slots and 30
    // in the destination, only 0 to 19 are considered, and 20 to 29 stay as they are.
    for (int i = 0; i < v.shipCount && i < static_cast<int>(source.slots.size()); ++i)
        if (slotIsImported(source.slots[static_cast<std::size_t>(i)].record)) toWrite.push_back(i);

    // The destination's table as it is, for putting back after a failed write.
    std::vector<std::uint8_t> oldTable(
        static_cast<std::size_t>(ovlTableEnd(v) - v.shipTableOffset));
    // The old table must be complete before the first write, since putBack has no other source for
    // the former values.
    if (Status st = file->read(v.shipTableOffset, oldTable); !st)
        return fail(ImportProblem::ReadFailed, st.message);

    std::vector<int> touched;
    Status st;
    for (int index : toWrite) {
        touched.push_back(index);  // a failed write may have written part of the slot
        const ovl::ShipData& ship = source.slots[static_cast<std::size_t>(index)];
        // Written with the destination's version `v`, not the source's, because the two files are
        // recognised separately.
        st = ovl::writeShip(*file, v, index, ship.record, ship.racks);
        if (!st) break;
    }
    // Flushed only if every write succeeded; a failing flush is treated like a failed write and
    // also leads to the rollback.
    if (st) st = file->flush();
    if (!st) {
        // Set before `fail` copies the result. It is true only if each touched slot was written
        // back and flushed.
        out.unchanged = putBack(*file, v, oldTable, touched);
        return fail(ImportProblem::WriteFailed, st.message);
    }
    // Counts the used slots written, not all slots compared.
    out.slotsWritten = static_cast<int>(toWrite.size());
    return out;
}

}  // namespace velkaro::transfer
