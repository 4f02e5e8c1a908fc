#pragma once
// Unsaved changes kept when the program is ended from outside (the terminal
// hung up, SIGTERM): the whole file as Save would write it, in the user's
// state folder under a name made from where the file is, and offered back by
// the next load of that file. The file itself is never written for it.

#include <optional>
#include <string>
#include <vector>

#include "edit/open_file.hpp"

namespace velkaro::edit {

// Where the kept copy of the file at `path` goes: the folder "unsaved" of the
// user's state folder, its name the file's with a hash of its real path;
// empty without a state folder. A copy kept while that name was taken has
// the process's number after the hash.
std::string keptWorkPath(const std::string& path);

// Keeps the open file's tables as a new kept copy; never over another.
// For the user: where they are, or why they could not be kept.
struct KeptWork {
    bool kept = false;
    std::string message;
};
KeptWork keepUnsavedWork(const OpenFile& file, platform::FileSystem& fs);

// The kept copies for the open file, by name.
std::vector<std::string> keptWorkFor(const OpenFile& file, platform::FileSystem& fs);

// Puts the kept copy's tables into the open file as one change (an undo
// takes it back; they are unsaved until a save) and removes the copy. Why
// not, if it could not: then nothing changed and the copy stays.
std::optional<std::string> restoreKeptWork(OpenFile& file, platform::FileSystem& fs,
                                           const std::string& kept);

// Removes the kept copy; why not, if it could not.
std::optional<std::string> discardKeptWork(platform::FileSystem& fs, const std::string& kept);

// The question a load asks when the file has a kept copy.
std::string restoreKeptQuestion(const OpenFile& file, const std::string& kept);

}  // namespace velkaro::edit
