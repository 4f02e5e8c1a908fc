/*
 * Keeps the name of the current drive and offers the file system's drives in a drop-down list to
 * replace it. A choice from the open list, or a key on the shut one, arrives at choose() and goes
 * on through setDrive(), which alone fires Change. The current drive is held as a name rather than
 * an index, so it survives a reread of the drives.
 */
#include "ui/drive_list.hpp"

namespace velkaro::ui {

DriveList::DriveList(std::string name, Rect b, platform::FileSystem& fs,
                     const std::string& directory)
    : DropDownControl(std::move(name), b), fs_(fs), drive_(fs.driveOf(directory)) {
    refreshDrives();
}

void DriveList::refreshDrives() {
    markDirty();
    dropDown_.list().assign(fs_.drives());
}

// Gives -1 when the current drive is no longer listed; the list then opens with nothing
// highlighted.
int DriveList::currentIndex() const {
    const auto& all = drives();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i] == drive_) return static_cast<int>(i);
    return -1;
}

void DriveList::setDrive(const std::string& path) {
    markDirty();
    const std::string d = fs_.driveOf(path);
    if (d == drive_) return;
    // Stored before Change fires, so handlers read the new drive. `path` may be an item of the
    // list itself, so it is not used once its drive has been looked up.
    drive_ = d;
    fireChange();
}

void DriveList::choose(int index) {
    markDirty();
    if (index >= 0 && index < static_cast<int>(drives().size()))
        setDrive(drives()[static_cast<std::size_t>(index)]);
}

void DriveList::dropDown() {
    // Reread before currentIndex() is asked, as a drive added or removed may shift the index.
    refreshDrives();
    dropDown_.open(currentIndex());
    markDirty();
}

bool DriveList::handleKey(const KeyEvent& k) {
    if (bool taken = false; handleListKey(k, taken)) return taken;
    return moveShutList(k, currentIndex());
}

bool DriveList::handleMouse(const MouseEvent& m, Point, bool) {
    if (m.action != MouseAction::Press) return true;
    if (dropDown_.isOpen()) {
        dropDown_.close();
    } else {
        dropDown();
    }
    return true;
}

void DriveList::draw(Painter& p, const DrawContext& ctx) const {
    const ColourScheme& s = ctx.scheme;
    const Colour face = vga::LightGrey;
    const Colour fg = ctx.enabled ? vga::Black : s[SchemeEntry::DisabledText];
    p.fill({0, 0, bounds.height, bounds.width}, U' ', fg, face);
    // The last column is left for the arrow.
    const int fw = bounds.width > 1 ? bounds.width - 1 : 0;
    const Colour tfg = ctx.focused ? s[SchemeEntry::SelectionText] : fg;
    const Colour tbg = ctx.focused ? s[SchemeEntry::SelectionBackground] : face;
    p.fill({0, 0, 1, fw}, U' ', tfg, tbg);
    p.text(0, 0, drive_, tfg, tbg, fw);
    p.put(0, bounds.width - 1, U'▼', ctx.enabled ? vga::White : vga::LightGrey,
          s[SchemeEntry::ScrollBar]);
}

}  // namespace velkaro::ui
