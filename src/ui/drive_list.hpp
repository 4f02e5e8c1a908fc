#pragma once
// A drive list: a drop-down list of the file system's drives (mount points)
// showing the current one.

#include <string>
#include <vector>

#include "platform/file_system.hpp"
#include "ui/control.hpp"
#include "ui/drop_down.hpp"

namespace velkaro::ui {

class DriveList : public DropDownControl {
public:
    // Starts at the drive of `directory`.
    DriveList(std::string name, Rect bounds, platform::FileSystem& fs,
              const std::string& directory);

    const std::string& drive() const { return drive_; }
    // The drive `path` lies on becomes the current one; fires Change when
    // that changes the drive, as a choice by the user does.
    void setDrive(const std::string& path);

    const std::vector<std::string>& drives() const { return dropDown_.list().items(); }
    // Rereads the drives; done each time the list drops down.
    void refreshDrives();

    void dropDown() override;

    void draw(Painter& p, const DrawContext& ctx) const override;
    // F4 or Alt+Down opens the list. Closed, Up, Down, PgUp, PgDn, Home,
    // End and letters choose another drive.
    bool handleKey(const KeyEvent& k) override;
    // A press opens or closes the list.
    bool handleMouse(const MouseEvent& m, Point local, bool doubleClick) override;


private:
    void chosen(int index) override { choose(index); }
    int currentIndex() const;
    void choose(int index);

    platform::FileSystem& fs_;
    std::string drive_;
};

}  // namespace velkaro::ui
