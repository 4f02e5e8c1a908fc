#pragma once
// The byte work of an import: the craft slots of one overlay file written over
// the slots of the same index in another. Works on the two files only.

#include <string>
#include <vector>

#include "ovl/game_version.hpp"
#include "ovl/ship_io.hpp"
#include "platform/durable_write.hpp"
#include "platform/file_system.hpp"

namespace velkaro::edit {

enum class ImportProblem {
    None,
    CannotOpen,     // missing, no permission, not writable (destination)
    NotRecognised,  // none of the four version tags
    TooShort,       // a tag, but the file ends before its ship table does
    ReadFailed,
    WriteFailed,  // destination only
};

// The source's slots as read, one per craft index of its release, each
// exactly as its bytes decode.
struct ImportSource {
    const ovl::GameVersion* version = nullptr;
    std::vector<ovl::ShipData> slots;  // complete only when problem is None
    ImportProblem problem = ImportProblem::None;
    std::string reason;  // for a user: "file is 1200 bytes, needs 182561"
};

// Recognises the release of the file at `path` and reads every craft slot of
// it. A file shorter than its ship table is reported and nothing of the table
// is read.
ImportSource readImportSource(platform::FileSystem& fs, const std::string& path);

// A slot is imported only with an engine power above 0 (as a signed value).
bool slotIsImported(const ovl::ShipRecord& record);

struct ImportResult {
    ImportProblem problem = ImportProblem::None;
    std::string reason;
    const ovl::GameVersion* version = nullptr;  // of the destination, once recognised
    int slotsWritten = 0;                       // after a success
    // After a failure: true when the destination holds exactly its old bytes.
    bool unchanged = true;
    platform::WriteOutcome write;  // what the write did, once it began
};

// Writes every imported slot of `source` into the file at `path`, at the same
// craft index, in the destination's release; the indices the destination
// does not have are dropped, the ones the source lacks are left alone.
// Everything is checked before anything is written (recognised, long
// enough), then the file with those slots replaced is written as one durable
// write: it holds its old bytes or all the new ones. The file never changes
// size, and no byte outside the written fields moves.
// With `accepted`, the file is held to that state (the one the user agreed to
// import into) rather than to the one seen before its read.
ImportResult writeImportSlots(platform::FileSystem& fs, const std::string& path,
                              const ImportSource& source,
                              const platform::FileIdentity* accepted = nullptr);

}  // namespace velkaro::edit
