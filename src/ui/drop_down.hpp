#pragma once
// The list that drops down from a combo box or a drive list: up to eight
// rows in a border, at least as wide as its owner, below it or, when the
// screen has no room there, above it.

#include "ui/control.hpp"
#include "ui/list_view.hpp"

namespace velkaro::ui {

class DropDown {
public:
    static constexpr int kMaxRows = 8;
    enum class Result { NotMine, Handled, Chosen, Cancelled };

    // The items; while open, the selection is the highlighted item.
    ListView& list() { return list_; }
    const ListView& list() const { return list_; }

    bool isOpen() const { return open_; }
    // Opens with `highlight` highlighted (-1: none). An empty list stays shut.
    void open(int highlight);
    void close() { open_ = false; }
    int highlighted() const { return list_.selected(); }
    int rows() const;

    // Relative to the owner's top-left cell.
    Rect bounds(const Control& owner) const;
    void draw(Painter& p, const DrawContext& ctx, const Control& owner) const;

    // While open: Up, Down, PgUp, PgDn, Home, End and letters move the
    // highlight; Enter, F4 and Alt+Up/Down choose it; Escape closes. Chosen
    // and Cancelled leave it closed.
    Result handleKey(const KeyEvent& k);
    // `local` relative to the owner. A press on an item chooses it.
    Result handleMouse(const MouseEvent& m, Point local, const Control& owner);

private:
    Result choose();

    ListView list_;
    bool open_ = false;
};

// F4, Alt+Down or Alt+Up: the keys that open a drop-down.
bool isDropDownKey(const KeyEvent& k);

// A control that owns a drop-down list: the popup hooks of Control answered
// by its DropDown, which closes when the control loses the focus.
class DropDownControl : public Control {
public:
    using Control::Control;

    bool isDroppedDown() const { return dropDown_.isOpen(); }

    bool takesFocus() const override { return true; }
    void focusChanged(bool focused) override {
        if (!focused) closePopup();
    }
    bool popupOpen() const override { return dropDown_.isOpen(); }
    Rect popupBounds() const override { return dropDown_.bounds(*this); }
    void drawPopup(Painter& p, const DrawContext& ctx) const override {
        dropDown_.draw(p, ctx, *this);
    }
    // A press on an item chooses it.
    bool handlePopupMouse(const MouseEvent& m, Point local, bool doubleClick) override;
    void closePopup() override {
        markDirty();
        dropDown_.close();
    }

protected:
    // The user chose item `index` of the open list (it is closed now).
    virtual void chosen(int index) = 0;
    // Opens the list, filled and highlighted as the control has it.
    virtual void dropDown() = 0;
    // Keys while the list is open, and those that open it; false for any
    // other key while it is shut.
    bool handleListKey(const KeyEvent& k, bool& taken);
    // A key on the shut list that moves its choice (Up, Down, PgUp, PgDn,
    // Home, End and letters) from item `current`: the item moved to is
    // chosen. False for any other key.
    bool moveShutList(const KeyEvent& k, int current);

    DropDown dropDown_;
};

}  // namespace velkaro::ui
