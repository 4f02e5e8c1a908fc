#include "ui/label.hpp"

namespace velkaro::ui {

Label::Label(std::string name, Rect b, std::string text, Colour fg)
    : Control(std::move(name), b), caption(std::move(text)), foreColour(fg) {
    tabStop = false;
}

void Label::draw(Painter& p, const DrawContext& ctx) const {
    const Colour fg = ctx.enabled ? foreColour : ctx.scheme[SchemeEntry::DisabledText];
    p.fill({0, 0, bounds.height, bounds.width}, U' ', fg, backColour);
    p.text(0, 0, caption, fg, backColour, bounds.width);
}

Frame::Frame(std::string name, Rect b, std::string text)
    : Control(std::move(name), b), caption(std::move(text)) {
    tabStop = false;
}

void Frame::draw(Painter& p, const DrawContext& ctx) const {
    const Colour bg = vga::LightGrey;
    const Colour fg = ctx.enabled ? foreColour : ctx.scheme[SchemeEntry::DisabledText];
    p.fill({0, 0, bounds.height, bounds.width}, U' ', fg, bg);
    p.box({0, 0, bounds.height, bounds.width}, fg, bg);
    if (!caption.empty()) {
        p.put(0, 1, U' ', fg, bg);
        const int n = p.text(0, 2, caption, fg, bg, bounds.width - 4);
        p.put(0, 2 + n, U' ', fg, bg);
    }
}

}  // namespace velkaro::ui
