/*
 * A button that turns Enter, Space, a mouse press or its access letter into Click and keeps no
 * pressed state. Drawing depends on its height, on the focus and on whether the form names it as
 * the default button.
 */
#include "ui/command_button.hpp"

#include "ui/form.hpp"

namespace velkaro::ui {

CommandButton::CommandButton(std::string name, Rect b, std::string text)
    : Control(std::move(name), b), caption_(std::move(text)) {}

char CommandButton::accessKey() const { return accessLetter(caption_); }

bool CommandButton::handleKey(const KeyEvent& k) {
    if (k.is(Key::Enter) || k.isChar(U' ')) {
        press();
        return true;
    }
    return false;
}

bool CommandButton::handleMouse(const MouseEvent& m, Point, bool) {
    if (m.action == MouseAction::Press) press();
    return true;
}

void CommandButton::draw(Painter& p, const DrawContext& ctx) const {
    const ColourScheme& s = ctx.scheme;
    const Colour face = vga::LightGrey;
    const bool isDefault = form && form->defaultButton == this;
    const Colour fg = ctx.enabled ? vga::Black : s[SchemeEntry::DisabledText];
    const Colour capBg = ctx.focused ? s[SchemeEntry::SelectionBackground] : face;
    const Colour capFg = ctx.focused ? s[SchemeEntry::SelectionText] : fg;
    const Colour key = ctx.enabled ? s[SchemeEntry::AccessKey] : fg;
    const int h = bounds.height, w = bounds.width;
    p.fill({0, 0, h, w}, U' ', fg, face);
    // Three rows or more leave room for a border and put the caption on the middle row, 1 of 0 to
    // 2; a lower button is a plain strip with its caption on row 0.
    const int textRow = h >= 3 ? h / 2 : 0;
    if (h >= 3) p.box({0, 0, h, w}, ctx.focused ? s[SchemeEntry::FocusMark] : fg, face,
                      isDefault || ctx.focused ? BoxStyle::Double : BoxStyle::Single);
    const int inner = h >= 3 ? w - 2 : w;
    const int cw = captionWidth(caption_);
    // Centred within the border: 20 columns leave 18, so a caption of 8 cells starts at 1 + 5 = 6.
    // One that does not fit starts at the left edge.
    const int start = (h >= 3 ? 1 : 0) + (inner > cw ? (inner - cw) / 2 : 0);
    p.fill({textRow, h >= 3 ? 1 : 0, 1, inner}, U' ', capFg, capBg);
    p.caption(textRow, start, caption_, capFg, capBg, ctx.focused ? capFg : key, inner);
}

void CommandButton::setCaption(std::string c) {
    if (c == caption_) return;
    caption_ = std::move(c);
    markDirty();
}

}  // namespace velkaro::ui
