#pragma once
// The scrolling list control that list boxes, file lists and directory lists
// are made of: border, selection, keys and mouse.

#include <string>

#include "ui/control.hpp"
#include "ui/list_view.hpp"

namespace velkaro::ui {

class ListControl : public Control {
public:
    ListControl(std::string name, Rect bounds);

    int itemCount() const { return list_.count(); }
    // Throws std::out_of_range outside 0..itemCount()-1.
    const std::string& item(int index) const { return list_.item(index); }
    const std::vector<std::string>& items() const { return list_.items(); }

    int selectedIndex() const { return list_.selected(); }
    // -1 (or any index out of range) clears the selection. Fires nothing:
    // only the user's moves fire Click.
    void setSelectedIndex(int index) {
        const int selected = list_.selected(), top = list_.top();
        list_.select(index, visibleRows());
        if (list_.selected() != selected || list_.top() != top) markDirty();
    }
    int topIndex() const { return list_.top(); }
    void setTopIndex(int index) {
        const int top = list_.top();
        list_.setTop(index, visibleRows());
        if (list_.top() != top) markDirty();
    }

    // Rows of items shown: the height, less the border when there is one.
    int visibleRows() const;

    bool takesFocus() const override { return true; }
    // A move marks the two rows whose highlight changed, a scroll everything.
    bool marksInputChanges() const override { return true; }
    void draw(Painter& p, const DrawContext& ctx) const override;
    // Up, Down, PgUp, PgDn, Home, End and letters move the selection, each
    // move firing Click; Space fires DblClick. Enter and Escape are left to
    // the form.
    bool handleKey(const KeyEvent& k) override;
    // A press on an item selects it and fires Click, a double click on it
    // fires DblClick; the wheel scrolls by three rows without selecting.
    bool handleMouse(const MouseEvent& m, Point local, bool doubleClick) override;

protected:
    // Where the items are drawn, in the control's coordinates.
    Rect itemArea() const;
    // Marks what shows differently since the selection and the top were
    // `selected` and `top`.
    void markMove(int selected, int top) const;

    // The user moved the selection.
    virtual void selectionMoved() { fireClick(); }
    // Space, or a double click on an item.
    virtual void activate() { fireDblClick(); }
    // Item `index` at (row, col) in `width` cells: its text, of textKind_.
    virtual void drawItem(Painter& p, int row, int col, int width, int index, Colour fg,
                          Colour bg) const {
        p.text(textKind_, row, col, list_.item(index), fg, bg, width);
    }

    ListView list_;
    TextKind textKind_ = TextKind::Game;  // FileName for names of files
};

}  // namespace velkaro::ui
