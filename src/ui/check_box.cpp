#include "ui/check_box.hpp"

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
    const ColourScheme& s = ctx.scheme;
    const Colour face = vga::LightGrey;
    const Colour fg = ctx.enabled ? vga::Black : s[SchemeEntry::DisabledText];
    const Colour mark = ctx.focused ? s[SchemeEntry::FocusMark] : fg;
    p.fill({0, 0, bounds.height, bounds.width}, U' ', fg, face);
    p.put(0, 0, U'[', mark, face);
    p.put(0, 1, value_ ? U'X' : U' ', fg, face);
    p.put(0, 2, U']', mark, face);
    if (bounds.width > 4 && !caption.empty()) {
        const Colour cfg = ctx.focused ? s[SchemeEntry::SelectionText] : fg;
        const Colour cbg = ctx.focused ? s[SchemeEntry::SelectionBackground] : face;
        const Colour key = ctx.enabled && !ctx.focused ? s[SchemeEntry::AccessKey] : cfg;
        p.caption(0, 4, caption, cfg, cbg, key, bounds.width - 4);
    }
    if (ctx.focused) p.cursorAt(0, 1);
}

}  // namespace velkaro::ui
