#pragma once
// A file list: the regular files of a directory whose names match a pattern,
// sorted by name, hidden names left out. Keys and mouse as in a list box.

#include <string>

#include "platform/file_system.hpp"
#include "ui/list_control.hpp"

namespace velkaro::ui {

// Names beginning with "." are hidden, as Linux file dialogs hide them (the
// temporary copy a save makes is one).
inline bool isHiddenName(const std::string& name) { return !name.empty() && name[0] == '.'; }

class FileList : public ListControl {
public:
    // Starts in `directory`.
    FileList(std::string name, Rect bounds, platform::FileSystem& fs, std::string directory,
             std::string pattern = "*.*");

    const std::string& path() const { return path_; }
    // Rereads; a new path leaves no file selected.
    void setPath(const std::string& path);
    const std::string& pattern() const { return pattern_; }
    // "*.PLT", matched ignoring case; several patterns separated by ';'.
    // Rereads.
    void setPattern(std::string pattern);

    // Rereads the directory, keeping the selected name selected if it is
    // still there. A directory that cannot be read lists nothing and
    // returns false.
    bool refresh();
    // Why the last read failed; empty after a good one.
    const std::string& lastError() const { return lastError_; }

    // The selected file's name, "" if none.
    std::string selectedName() const;

private:
    bool matches(const std::string& name) const;

    platform::FileSystem& fs_;
    std::string path_;
    std::string pattern_;
    std::string lastError_;
};

}  // namespace velkaro::ui
