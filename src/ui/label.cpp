/*
 * Draws the static parts of a form: single lines of text and captioned borders. Both turn tabStop
 * off, and both paint from their own fields, taking the scheme's disabled colour when the context
 * says so. Setters store a value and mark the control only when it differs, and the new look
 * appears at the next draw.
 */
#include "ui/label.hpp"

namespace velkaro::ui {

Label::Label(std::string name, Rect b, std::string text, Colour fg)
    : Control(std::move(name), b), caption_(std::move(text)), foreColour_(fg) {
    tabStop = false;
}

void Label::draw(Painter& p, const DrawContext& ctx) const {
    const Colour fg = ctx.enabled ? foreColour_ : ctx.scheme[SchemeEntry::DisabledText];
    p.fill({0, 0, bounds.height, bounds.width}, U' ', fg, backColour_);
    // A caption_ cut short ends in an ellipsis_; blanks past the edge are no loss.
    const std::size_t last = caption_.find_last_not_of(' ');
    // Zero for an empty or all-blank caption. At width 5, "Hello" with two blanks after it counts
    // 5 and is drawn plainly, while "Hello!" counts 6 and becomes "Hell" and the ellipsis.
    const std::size_t shown = last == std::string::npos ? 0 : last + 1;
    if (!ellipsis_ || bounds.width <= 0 ||
        textCells(textKind_, std::string_view(caption_).substr(0, shown)) <= bounds.width) {
        p.text(textKind_, 0, 0, caption_, fg, backColour_, bounds.width);
        return;
    }
    p.text(textKind_, 0, 0, caption_, fg, backColour_, bounds.width - 1);
    p.put(0, bounds.width - 1, kEllipsis, fg, backColour_);
}

void Label::setTextKind(TextKind kind) {
    if (kind == textKind_) return;
    textKind_ = kind;
    markDirty();
}

// Setters mark only a change: handlers set the same caption on every event.
void Label::setCaption(std::string c) {
    if (c == caption_) return;
    caption_ = std::move(c);
    markDirty();
}

void Label::setForeColour(Colour c) {
    if (c == foreColour_) return;
    foreColour_ = c;
    markDirty();
}

void Label::setBackColour(Colour c) {
    if (c == backColour_) return;
    backColour_ = c;
    markDirty();
}

void Label::setEllipsis(bool on) {
    if (on == ellipsis_) return;
    ellipsis_ = on;
    markDirty();
}

Frame::Frame(std::string name, Rect b, std::string text)
    : Control(std::move(name), b), caption_(std::move(text)) {
    tabStop = false;
}

void Frame::setCaption(std::string c) {
    if (c == caption_) return;
    caption_ = std::move(c);
    markDirty();
}

void Frame::setForeColour(Colour c) {
    if (c == foreColour_) return;
    foreColour_ = c;
    markDirty();
}

void Frame::draw(Painter& p, const DrawContext& ctx) const {
    const Colour bg = vga::LightGrey;
    const Colour fg = ctx.enabled ? foreColour_ : ctx.scheme[SchemeEntry::DisabledText];
    p.fill({0, 0, bounds.height, bounds.width}, U' ', fg, bg);
    p.box({0, 0, bounds.height, bounds.width}, fg, bg);
    if (!caption_.empty()) {
        // A blank on either side sets the caption off from the border. "Name" takes columns 2 to 5
        // and the blank goes to 6; the limit of width - 4 keeps that blank off the corner.
        p.put(0, 1, U' ', fg, bg);
        const int n = p.text(0, 2, caption_, fg, bg, bounds.width - 4);
        p.put(0, 2 + n, U' ', fg, bg);
    }
}

}  // namespace velkaro::ui
