#pragma once
// A drive list: a drop-down list of the file system's drives (mount points)
// showing the current one.

#include <string>
#include <vector>

#include "platform/file_system.hpp"
#include "ui/control.hpp"
#include "ui/drop_down.hpp"

namespace velkaro::ui {

class DriveList : public Control {
public:
    // Starts at the drive of the working directory.
    DriveList(std::string name, Rect bounds, platform::FileSystem& fs);

    const std::string& drive() const { return drive_; }
    // The drive `path` lies on becomes the current one; fires Change when
    // that changes the drive, as a choice by the user does.
    void setDrive(const std::string& path);

    const std::vector<std::string>& drives() const { return dropDown_.list().items(); }
    // Rereads the drives; done each time the list drops down.
    void refreshDrives();

    bool isDroppedDown() const { return dropDown_.isOpen(); }
    void dropDown();

    bool takesFocus() const override { return true; }
    void draw(Painter& p, const DrawContext& ctx) const override;
    // F4 or Alt+Down opens the list. Closed, Up, Down, PgUp, PgDn, Home,
    // End and letters choose another drive.
    bool handleKey(const KeyEvent& k) override;
    // A press opens or closes the list.
    bool handleMouse(const MouseEvent& m, Point local, bool doubleClick) override;
    void focusChanged(bool focused) override;

    bool popupOpen() const override { return dropDown_.isOpen(); }
    Rect popupBounds() const override { return dropDown_.bounds(*this); }
    void drawPopup(Painter& p, const DrawContext& ctx) const override;
    bool handlePopupMouse(const MouseEvent& m, Point local, bool doubleClick) override;
    void closePopup() override { dropDown_.close(); }

private:
    int currentIndex() const;
    void choose(int index);

    platform::FileSystem& fs_;
    DropDown dropDown_;
    std::string drive_;
};

}  // namespace velkaro::ui
