#pragma once
// A directory list drawn as a tree: the drive and every directory down to
// the current path, each indented one more and marked open, then the
// subdirectories of the path (hidden names left out). Opening an entry makes
// it the path.

#include <string>
#include <vector>

#include "platform/file_system.hpp"
#include "ui/list_control.hpp"

namespace velkaro::ui {

class DirectoryList : public ListControl {
public:
    // Starts at `directory`.
    DirectoryList(std::string name, Rect bounds, platform::FileSystem& fs,
                  const std::string& directory);

    const std::string& path() const { return path_; }
    // Reads the directory and shows it, highlighting the path itself,
    // scrolled (when the tree does not fit) to have the path as high as it
    // can be with its first subdirectories below it. Fires
    // Change when the path differs from the one before (the dialogs chain
    // their file lists to it), as opening an entry does. A directory that
    // cannot be read leaves path and listing as they were and returns false.
    bool setPath(const std::string& path);
    // Rereads the current path, keeping the highlighted entry if it is still
    // listed; fires nothing.
    bool refresh();
    // Why the last read failed; empty after a good one.
    const std::string& lastError() const { return lastError_; }

    // The full path of entry `index` (an ancestor, the path, or a
    // subdirectory); empty out of range.
    std::string entryPath(int index) const;
    // The entry of the path itself.
    int currentIndex() const { return ancestors_ - 1; }
    // Opens the highlighted entry: Enter, Space or a double click.
    bool openSelected();

    // Enter opens the highlighted entry when it is not the path already;
    // otherwise it is left to the form (the default button).
    bool handleKey(const KeyEvent& k) override;

protected:
    void activate() override { openSelected(); }
    void drawItem(Painter& p, int row, int col, int width, int index, Colour fg,
                  Colour bg) const override;

private:
    struct Entry {
        std::string path;
        int level = 0;
        bool open = false;  // the path or one of its ancestors
    };
    // Reads `path`; on success the listing shows it.
    bool load(const std::string& path, bool keepAncestorsOnError);
    // The drive `path` lies on; "/" if the file system names one it does not.
    std::string driveRoot(const std::string& path) const;

    platform::FileSystem& fs_;
    std::string path_;
    std::vector<Entry> entries_;
    int ancestors_ = 0;
    std::string lastError_;
};

}  // namespace velkaro::ui
