#include "ui/label.hpp"

namespace velkaro::ui {

Label::Label(std::string name, Rect b, std::string text, Colour fg)
    : Control(std::move(name), b), caption(std::move(text)), foreColour(fg) {
    tabStop = false;
}

void Label::draw(Painter& p, const DrawContext& ctx) const {
    const Colour fg = ctx.enabled ? foreColour : ctx.scheme[SchemeEntry::DisabledText];
    p.fill({0, 0, bounds.height, bounds.width}, U' ', fg, backColour);
    // A caption cut short ends in an ellipsis; blanks past the edge are no loss.
    const std::size_t last = caption.find_last_not_of(' ');
    const std::size_t shown = last == std::string::npos ? 0 : last + 1;
    if (!ellipsis || bounds.width <= 0 || shown <= static_cast<std::size_t>(bounds.width)) {
        p.text(0, 0, caption, fg, backColour, bounds.width);
        return;
    }
    p.text(0, 0, caption, fg, backColour, bounds.width - 1);
    p.put(0, bounds.width - 1, kEllipsis, fg, backColour);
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
