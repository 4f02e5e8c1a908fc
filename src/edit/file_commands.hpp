#pragma once
// Loading an overlay file, saving it in place (its owned bytes only, durably,
// put back on failure) and saving it under a new name (never over a file).

#include <optional>
#include <string>

#include "edit/open_file.hpp"

namespace velkaro::edit {

std::string upperCase(std::string s);

struct LoadResult {
    // Shown before anything else: old bytes a stopped write left were put back.
    std::string putBackNote;
    // Why nothing was loaded; the open file is then as it was.
    std::optional<std::string> failure;
};

// Loads `name` (matched as the directory lists it, any case) from `directory`,
// which becomes the open file's. On success `file` is replaced whole,
// its first craft current.
LoadResult loadOverlay(OpenFile& file, platform::FileSystem& fs, const std::string& directory,
                       const std::string& name);

// Writes the tables into the open file. Its failure message, if any; the
// identity and bytes noted follow whatever the write left on disk.
// `accepted`, when given: the state of the file the user agreed to save over
// (at the changed-on-disk check); a file in another one by the time the
// write holds its lock is left as it is.
std::optional<std::string> saveInPlace(OpenFile& file, platform::FileSystem& fs,
                                       const platform::FileIdentity* accepted = nullptr);

// The name a Save As takes from what was typed: without surrounding blanks,
// in upper case; empty when only blanks were typed.
std::string saveAsName(std::string typed);

// Why `name` cannot be saved as in `directory`; nothing when it can.
std::optional<std::string> saveAsRefusal(platform::FileSystem& fs, const std::string& directory,
                                         const std::string& name);

// Writes a new file `name` in `directory` from the bytes loaded with the
// tables in them, with the open file's permissions; it becomes the open file.
// Its failure message, if any; then nothing changed.
std::optional<std::string> saveAs(OpenFile& file, platform::FileSystem& fs,
                                  const std::string& directory, const std::string& name);

// The questions asked before unsaved changes would go: before a load
// replaces them, and before the program ends.
std::string discardChangesQuestion(const OpenFile& file);
std::string saveBeforeExitQuestion(const OpenFile& file);

}  // namespace velkaro::edit
