/*
 * Keeps a text and a list index in step: the text lives in the line editor, the items in the
 * drop-down's list, and selected_ is an item's index or -1. Setters change them silently, while an
 * item the user picks goes through pick(), which fires Click and then Change. Typing breaks the
 * link and leaves no item selected.
 */
#include "ui/combo_box.hpp"

namespace velkaro::ui {

ComboBox::ComboBox(std::string name, Rect b, ComboStyle style)
    : DropDownControl(std::move(name), b), style_(style) {}

void ComboBox::addItem(std::string text, int index) {
    markDirty();
    ListView& l = dropDown_.list();
    if (index < 0 || index > l.count()) index = l.count();
    l.insert(std::move(text), index);
    // The new item pushes the later ones down: with item 2 selected, an insert at 1 or 2 makes it
    // 3, an insert at 3 leaves it at 2. With none selected, -1 is below every index and stays.
    if (selected_ >= index) ++selected_;
}

void ComboBox::removeItem(int index) {
    markDirty();
    if (index < 0 || index >= itemCount()) return;
    dropDown_.list().remove(index);
    if (selected_ == index) {
        selected_ = -1;
    } else if (selected_ > index) {
        --selected_;
    }
    if (itemCount() == 0) dropDown_.close();
}

void ComboBox::clear() {
    markDirty();
    dropDown_.list().clear();
    dropDown_.close();
    selected_ = -1;
}

void ComboBox::setSelectedIndex(int index) {
    if (index < 0 || index >= itemCount()) {
        if (selected_ == -1) return;
        markDirty();
        selected_ = -1;
        return;
    }
    if (selected_ == index && editor_.isSetTo(item(index))) return;
    markDirty();
    selected_ = index;
    editor_.setText(item(index));
}

void ComboBox::setText(std::string text) {
    if (editor_.isSetTo(text) && selected_ == matchingItem()) return;
    markDirty();
    editor_.setText(std::move(text));
    // Looked up after the editor has the new text, because matchingItem() compares against that;
    // the first of several equal items wins.
    selected_ = matchingItem();
}

int ComboBox::matchingItem() const {
    for (int i = 0; i < itemCount(); ++i)
        if (item(i) == editor_.text()) return i;
    return -1;
}

void ComboBox::dropDown() {
    dropDown_.open(selected_ >= 0 ? selected_ : matchingItem());
    markDirty();
}

void ComboBox::pick(int index) {
    markDirty();
    if (index < 0 || index >= itemCount()) return;
    // Index and text are both set before the events, so handlers see the finished choice.
    selected_ = index;
    editor_.setText(item(index));
    fireClick();
    fireChange();
}

bool ComboBox::handleKey(const KeyEvent& k) {
    if (bool taken = false; handleListKey(k, taken)) return taken;
    if (style_ == ComboStyle::DropDownList) return moveShutList(k, selected_);
    if ((k.key == Key::Up || k.key == Key::Down) && !(k.shift & shift::Alt)) {
        ListView& l = dropDown_.list();
        const int rows = dropDown_.rows();
        // The shut list's own highlight need not be on the current item, so it is put there first
        // and the key moves from it. A key that moves nothing picks nothing and fires nothing.
        l.select(selected_ >= 0 ? selected_ : matchingItem(), rows);
        if (l.navigate(k, rows) == ListView::Move::Moved) pick(l.selected());
        return true;
    }
    switch (editor_.handleKey(k, fieldWidth())) {
        case LineEditor::Result::NotMine: return false;
        case LineEditor::Result::Moved: return true;
        case LineEditor::Result::Changed:
            // Typed text is not looked up among the items, even when it equals one.
            selected_ = -1;
            fireChange();
            return true;
    }
    return false;
}

bool ComboBox::handleMouse(const MouseEvent& m, Point local, bool) {
    if (m.action != MouseAction::Press) return true;
    const bool onArrow = local.col >= fieldWidth();
    if (onArrow || style_ == ComboStyle::DropDownList) {
        if (dropDown_.isOpen()) {
            dropDown_.close();
        } else {
            dropDown();
        }
        return true;
    }
    dropDown_.close();
    editor_.clickAt(local.col, fieldWidth());
    return true;
}

void ComboBox::draw(Painter& p, const DrawContext& ctx) const {
    const ColourScheme& s = ctx.scheme;
    const Colour face = vga::LightGrey;
    const Colour fg = ctx.enabled ? vga::Black : s[SchemeEntry::DisabledText];
    p.fill({0, 0, bounds.height, bounds.width}, U' ', fg, face);
    const int fw = fieldWidth();
    if (style_ == ComboStyle::DropDownCombo) {
        editor_.draw(p, 0, 0, fw, fg, face, ctx.focused, s[SchemeEntry::SelectionText],
                     s[SchemeEntry::SelectionBackground]);
    } else {
        const Colour tfg = ctx.focused ? s[SchemeEntry::SelectionText] : fg;
        const Colour tbg = ctx.focused ? s[SchemeEntry::SelectionBackground] : face;
        p.fill({0, 0, 1, fw}, U' ', tfg, tbg);
        p.text(0, 0, editor_.text(), tfg, tbg, fw);
    }
    p.put(0, bounds.width - 1, U'▼', ctx.enabled ? vga::White : vga::LightGrey,
          s[SchemeEntry::ScrollBar]);
}

}  // namespace velkaro::ui
