/*
 * Shows one directory as a tree of its ancestors and immediate subdirectories, and moves through
 * the file system as entries are opened. Listings are built by load(), which prepares the new
 * entries aside and only then replaces the path, the entries and the drawn names together.
 * setPath() adds the Change event to that, while refresh() puts the highlight and scroll position
 * back. entries_ and the items of list_ run in parallel, so an index into one serves for the
 * other.
 */
#include "ui/dir_list.hpp"

#include <algorithm>

#include "ui/file_list.hpp"

namespace velkaro::ui {

namespace {
constexpr char32_t kOpenMark = U'\u25A0';  // a filled square
constexpr char32_t kClosedMark = U'+';

// Empty parts are dropped, so leading, doubled and trailing slashes add nothing: "/a//b/" gives
// "a" and "b".
std::vector<std::string> components(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t i = 0;
    while (i < path.size()) {
        const std::size_t j = std::min(path.find('/', i), path.size());
        if (j > i) parts.push_back(path.substr(i, j - i));
        i = j + 1;
    }
    return parts;
}
}  // namespace

// The match must end at a slash or at the end of the path, so that a drive "/mnt/usb" does not
// claim "/mnt/usbdisk". load() cuts the result off the front of the path and so relies on its
// being a prefix.
std::string DirectoryList::driveRoot(const std::string& path) const {
    std::string drive = platform::normalPath(fs_.driveOf(path));
    const bool onDrive = path.compare(0, drive.size(), drive) == 0 &&
                         (drive == "/" || path.size() == drive.size() || path[drive.size()] == '/');
    return onDrive ? drive : std::string(1, '/');
}

DirectoryList::DirectoryList(std::string name, Rect b, platform::FileSystem& fs,
                             const std::string& directory)
    : ListControl(std::move(name), b), fs_(fs) {
    textKind_ = TextKind::FileName;
    // An unreadable starting directory still gets its ancestors listed, so there is something to
    // climb out through.
    load(platform::normalPath(directory), true);
}

bool DirectoryList::load(const std::string& path, bool keepAncestorsOnError) {
    platform::Status why;
    const auto listed = fs_.list(path, &why);
    if (!listed) {
        lastError_ = why.message.empty() ? "cannot read " + path : why.message;
        // Only lastError_ has changed by now, which is how a failed setPath() or refresh() leaves
        // the path and listing whole.
        if (!keepAncestorsOnError) return false;
    } else {
        lastError_.clear();
    }

    std::vector<Entry> entries;
    const std::string drive = driveRoot(path);
    entries.push_back({drive, 0, true});
    std::string at = drive;
    for (const std::string& part : components(path.substr(drive.size()))) {
        at = platform::joinPath(at, part);
        // The level equals the entry's index. With drive "/" and path "/home/ana" the entries are
        // "/" at 0, "/home" at 1 and "/home/ana" at 2; ancestors becomes 3, currentIndex() 2, and
        // the subdirectories get level 3.
        entries.push_back({at, static_cast<int>(entries.size()), true});
    }
    const int ancestors = static_cast<int>(entries.size());
    if (listed) {
        for (const platform::DirEntry& e : *listed)
            if (e.isDirectory && !isHiddenName(e.name))
                entries.push_back({platform::joinPath(path, e.name), ancestors, false});
    }

    std::vector<std::string> names;
    names.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string& p = entries[i].path;
        // The drive keeps its full path, since "/" cut after its last slash would leave an empty
        // name.
        names.push_back(i == 0 ? p : p.substr(p.rfind('/') + 1));
    }
    path_ = path;
    entries_ = std::move(entries);
    ancestors_ = ancestors;
    list_.assign(std::move(names));
    // Where the tree does not fit, the path itself goes as high as it can,
    // so that the subdirectories one can go to show below it.
    list_.setTop(currentIndex(), visibleRows());
    list_.select(currentIndex(), visibleRows());
    return listed.has_value();
}

bool DirectoryList::setPath(const std::string& path) {
    markDirty();
    const std::string target = platform::normalPath(path, path_);
    // Compared before load() overwrites path_; Change waits until after it, so that handlers see
    // the new path and listing.
    const bool changed = target != path_;
    if (!load(target, false)) return false;
    if (changed) fireChange();
    return true;
}

bool DirectoryList::refresh() {
    markDirty();
    // Remembered by path, not index, because directories may have appeared or gone above it, and
    // copied before load() replaces the entries.
    const std::string keep = entryPath(selectedIndex());
    const int top = list_.top();
    if (!load(path_, false)) return false;
    // The highlight stays on the entry it was on while that is still there.
    const auto at = std::find_if(entries_.begin(), entries_.end(),
                                 [&](const Entry& e) { return e.path == keep; });
    // If the entry is gone, the highlight stays on the path itself, where load() put it.
    if (at != entries_.end()) {
        list_.setTop(top, visibleRows());
        list_.select(static_cast<int>(at - entries_.begin()), visibleRows());
    }
    return true;
}

std::string DirectoryList::entryPath(int index) const {
    if (index < 0 || index >= static_cast<int>(entries_.size())) return {};
    return entries_[static_cast<std::size_t>(index)].path;
}

bool DirectoryList::openSelected() {
    markDirty();
    const int i = selectedIndex();
    if (i < 0) return false;
    // Opening the path itself only rereads it, without a Change.
    if (i == currentIndex()) return refresh();
    return setPath(entryPath(i));
}

bool DirectoryList::handleKey(const KeyEvent& k) {
    if (k.is(Key::Enter)) {
        if (selectedIndex() < 0 || selectedIndex() == currentIndex()) return false;
        openSelected();
        return true;
    }
    return ListControl::handleKey(k);
}

// The indent stops at half the control's width less two: at width 20, levels 8 and deeper all
// start at column 8.
void DirectoryList::drawItem(Painter& p, int row, int col, int width, int index, Colour fg,
                             Colour bg) const {
    const Entry& e = entries_[static_cast<std::size_t>(index)];
    // Deep paths would leave no room for names in a narrow list.
    const int indent = std::min(e.level, std::max(0, bounds.width / 2 - 2));
    if (indent >= width) return;
    p.put(row, col + indent, e.open ? kOpenMark : kClosedMark, fg, bg);
    p.text(textKind_, row, col + indent + 1, item(index), fg, bg, width - indent - 1);
}

}  // namespace velkaro::ui
