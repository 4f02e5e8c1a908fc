/*
 * Space, a mouse press and the access letter all end in toggle(), which flips the value and then
 * fires Click; draw() shows the value as an X between brackets.
 */
#include "ui/check_box.hpp"

#include "ui/marked_caption.hpp"

namespace velkaro::ui {

CheckBox::CheckBox(std::string name, Rect b, std::string text)
    : Control(std::move(name), b), caption_(std::move(text)) {}

void CheckBox::toggle() {
    markDirty();
    value_ = value_ ? 0 : 1;
    // Last, so that a handler reading value() gets the new state.
    fireClick();
}

bool CheckBox::handleKey(const KeyEvent& k) {
    if (!k.isChar(U' ')) return false;
    toggle();
    return true;
}

bool CheckBox::handleMouse(const MouseEvent& m, Point, bool) {
    if (m.action == MouseAction::Press) toggle();
    return true;
}

void CheckBox::draw(Painter& p, const DrawContext& ctx) const {
    drawMarkedCaption(p, ctx, bounds, {U'[', value_ ? U'X' : U' ', U']'}, caption_);
}

void CheckBox::setCaption(std::string c) {
    if (c == caption_) return;
    caption_ = std::move(c);
    markDirty();
}

}  // namespace velkaro::ui
