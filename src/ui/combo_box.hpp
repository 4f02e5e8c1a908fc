#pragma once
// A combo box one row high: the text with a drop-down arrow at the right.
// A drop-down combo lets the user type the text or pick it from the list; a
// drop-down list only picks.

#include <string>
#include <vector>

#include "ui/control.hpp"
#include "ui/drop_down.hpp"
#include "ui/line_editor.hpp"

namespace velkaro::ui {

enum class ComboStyle { DropDownCombo, DropDownList };

class ComboBox : public DropDownControl {
public:
    ComboBox(std::string name, Rect bounds, ComboStyle style = ComboStyle::DropDownCombo);

    ComboStyle style() const { return style_; }

    // At `index`: 0 puts it at the top, -1 (or past the end) at the bottom.
    void addItem(std::string text, int index = -1);
    // Out of range: nothing. Removing the selected item leaves none selected
    // and the text as it was.
    void removeItem(int index);
    void clear();
    int itemCount() const { return items().count(); }
    // Throws std::out_of_range outside 0..itemCount()-1.
    const std::string& item(int index) const { return items().item(index); }

    // -1: none. Setting an index puts its item into the text; -1 keeps the
    // text. Fires nothing.
    int selectedIndex() const { return selected_; }
    void setSelectedIndex(int index);
    const std::string& text() const { return editor_.text(); }
    // Selects the item equal to the text, or none. Fires nothing.
    void setText(std::string text);

    // Opens the list with the selected item (or the one matching the text)
    // highlighted; an empty list does not open.
    void dropDown() override;

    void draw(Painter& p, const DrawContext& ctx) const override;
    // F4 or Alt+Down opens the list. Closed, Up and Down pick the previous or
    // next item (a drop-down list also PgUp, PgDn, Home, End and letters),
    // firing Click and Change; a drop-down combo edits its text like a text
    // box, firing Change, which leaves no item selected.
    bool handleKey(const KeyEvent& k) override;
    // The arrow (and for a drop-down list the whole box) opens and closes
    // the list; a press on a drop-down combo's text places the caret.
    bool handleMouse(const MouseEvent& m, Point local, bool doubleClick) override;
    void focusChanged(bool focused) override {
        DropDownControl::focusChanged(focused);
        editor_.clearSelection();
    }

private:
    void chosen(int index) override { pick(index); }
    const ListView& items() const { return dropDown_.list(); }
    int fieldWidth() const { return bounds.width > 1 ? bounds.width - 1 : 0; }
    // The item whose text the box holds, or -1.
    int matchingItem() const;
    // The user picked an item: text, selection, Click and Change.
    void pick(int index);

    ComboStyle style_;
    LineEditor editor_;
    int selected_ = -1;
};

}  // namespace velkaro::ui
