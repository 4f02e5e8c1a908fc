#include "ui/check_box.hpp"

#include "ui/marked_caption.hpp"

namespace velkaro::ui {

CheckBox::CheckBox(std::string name, Rect b, std::string text)
    : Control(std::move(name), b), caption(std::move(text)) {}

void CheckBox::toggle() {
    value_ = value_ ? 0 : 1;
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
    drawMarkedCaption(p, ctx, bounds, {U'[', value_ ? U'X' : U' ', U']'}, caption);
}

}  // namespace velkaro::ui
