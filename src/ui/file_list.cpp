/*
 * Lists the files of one directory whose names match a pattern, leaving out directories and hidden
 * names. A change of path or pattern ends in refresh(), which rereads the directory and carries
 * the selection over by name.
 */
#include "ui/file_list.hpp"

#include <algorithm>

namespace velkaro::ui {

FileList::FileList(std::string name, Rect b, platform::FileSystem& fs, std::string directory,
                   std::string pattern)
    : ListControl(std::move(name), b),
      fs_(fs),
      path_(std::move(directory)),
      pattern_(std::move(pattern)) {
    textKind_ = TextKind::FileName;
    refresh();
}

void FileList::setPath(const std::string& path) {
    markDirty();
    // Emptied so that refresh() finds no selected name to carry over to a file of the same name in
    // another directory.
    if (path != path_) list_.clear();
    path_ = path;
    refresh();
}

void FileList::setPattern(std::string pattern) {
    markDirty();
    pattern_ = std::move(pattern);
    refresh();
}

// Tries each part between semicolons: "*.txt;*.md" is tested as "*.txt", then "*.md". Empty parts
// are skipped, so an empty pattern matches nothing.
bool FileList::matches(const std::string& name) const {
    std::size_t i = 0;
    while (i <= pattern_.size()) {
        const std::size_t j = std::min(pattern_.find(';', i), pattern_.size());
        if (j > i && platform::matchesPattern(name, pattern_.substr(i, j - i))) return true;
        i = j + 1;
    }
    return false;
}

bool FileList::refresh() {
    markDirty();
    const std::string keep = selectedName();
    platform::Status why;
    const auto listed = fs_.list(path_, &why);
    std::vector<std::string> names;
    if (listed) {
        for (const platform::DirEntry& e : *listed)
            if (!e.isDirectory && !isHiddenName(e.name) && matches(e.name)) names.push_back(e.name);
        // Sorted by byte value, so "Zeta" comes before "alpha".
        std::sort(names.begin(), names.end());
        lastError_.clear();
    } else {
        lastError_ = why.message.empty() ? "cannot read " + path_ : why.message;
    }
    const auto at = std::find(names.begin(), names.end(), keep);
    // A failed read leaves names empty, so the list is emptied and nothing is selected.
    const int index = keep.empty() || at == names.end() ? -1 : static_cast<int>(at - names.begin());
    // Read before assign() replaces the items, then restored ahead of the selection.
    const int top = list_.top();
    list_.assign(std::move(names));
    list_.setTop(top, visibleRows());
    list_.select(index, visibleRows());
    return listed.has_value();
}

std::string FileList::selectedName() const {
    const int i = selectedIndex();
    return i < 0 ? std::string{} : item(i);
}

}  // namespace velkaro::ui
