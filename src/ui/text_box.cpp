/*
 * Wraps a line editor in a control: keys go to the editor with the current field width, and only
 * an edit that changes the text fires Change. Drawing and clicks both ask field() for the text
 * cells, so a click is measured from the cell the text starts in.
 */
#include "ui/text_box.hpp"

namespace velkaro::ui {

TextBox::TextBox(std::string name, Rect b, std::string text) : Control(std::move(name), b) {
    editor_.setText(std::move(text));
}

Rect TextBox::field() const {
    // A bordered box 20 wide and 3 high gives row 1, columns 1 to 18.
    if (bordered()) return {bounds.height / 2, 1, 1, bounds.width - 2};
    return {0, 0, 1, bounds.width};
}

void TextBox::draw(Painter& p, const DrawContext& ctx) const {
    const ColourScheme& s = ctx.scheme;
    const Colour face = vga::LightGrey;
    const Colour fg = drawEntryFace(p, ctx);
    const Rect f = field();
    editor_.draw(p, f.row, f.col, f.width, fg, face, ctx.focused, s[SchemeEntry::SelectionText],
                 s[SchemeEntry::SelectionBackground]);
}

bool TextBox::handleKey(const KeyEvent& k) {
    switch (editor_.handleKey(k, field().width)) {
        case LineEditor::Result::NotMine: return false;
        case LineEditor::Result::Moved: return true;
        case LineEditor::Result::Changed: fireChange(); return true;
    }
    return false;
}

bool TextBox::handleMouse(const MouseEvent& m, Point local, bool) {
    if (m.action != MouseAction::Press) return true;
    const Rect f = field();
    editor_.clickAt(local.col - f.col, f.width);
    return true;
}

}  // namespace velkaro::ui
