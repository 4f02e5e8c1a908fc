#pragma once
// An import as the program runs it, in two steps around the question the
// user may be asked: reading the source (after putting back what stopped
// writes left in either file), then writing it into the destination.

#include <string>
#include <vector>

#include "edit/import_ships.hpp"
#include "edit/open_file.hpp"

namespace velkaro::edit {

enum class ImportSide { Source, Destination };

struct ImportFailure {
    Message message;
    ImportSide side = ImportSide::Source;  // the file whose name is to go
};

struct ImportRead {
    std::vector<Message> notes;  // shown first, in order: old bytes put back
    std::optional<ImportFailure> failure;
    ImportSource source;
};

// `sourceName` and `destinationName` as the user typed them, for messages.
ImportRead readForImport(platform::FileSystem& fs, const std::string& sourcePath,
                         const std::string& destinationPath, const std::string& sourceName);

// Writes the source read into the destination. When that is the open file its
// new state is noted (the program's own write: a later Save asks nothing).
// The failure, if any; else nothing.
std::optional<ImportFailure> writeImport(OpenFile& file, platform::FileSystem& fs,
                                         const std::string& destinationPath,
                                         const std::string& destinationName,
                                         const ImportSource& source, bool intoOpenFile,
                                         const platform::FileIdentity* accepted = nullptr);

Message importDoneMessage(const std::string& sourceName, const std::string& destinationName);

}  // namespace velkaro::edit
