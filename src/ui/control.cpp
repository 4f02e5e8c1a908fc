/*
 * State and damage handling shared by the controls. The setters report a change only when there is
 * one, and marking goes through the owning form, so a control without a form can be changed but
 * marks nothing.
 */
#include "ui/control.hpp"

#include "ui/form.hpp"

namespace velkaro::ui {

Control::Control(std::string name, Rect b) : bounds(b), name_(std::move(name)) {}

Colour Control::drawEntryFace(Painter& p, const DrawContext& ctx) const {
    const ColourScheme& s = ctx.scheme;
    const Colour face = vga::LightGrey;
    const Colour fg = ctx.enabled ? vga::Black : s[SchemeEntry::DisabledText];
    p.fill({0, 0, bounds.height, bounds.width}, U' ', fg, face);
    if (bordered()) {
        p.box({0, 0, bounds.height, bounds.width}, ctx.focused ? s[SchemeEntry::FocusMark] : fg,
              face, ctx.focused ? BoxStyle::Double : BoxStyle::Single);
    }
    return fg;
}

void Control::setVisible(bool on) {
    if (visible_ == on) return;
    markDirty();
    visible_ = on;
}

void Control::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    markDirty();
}

void Control::markDirty() const {
    if (form) form->markDirty(*this);
}

void Control::markDirty(const Rect& part) const {
    if (!form) return;
    // Clipped to the control's size, then moved to the screen: for a control at row 5, column 10,
    // the part {1, 0, 1, 4} becomes {6, 10, 1, 4}.
    const Rect at = form->screenBounds(*this);
    form->markDirty(part.intersect({0, 0, at.height, at.width}).offset({at.row, at.col}));
}

bool Control::effectivelyVisible() const {
    // Starts with the control itself, so hiding a frame hides its contents while their own flags
    // stay as they were.
    for (const Control* c = this; c; c = c->container)
        if (!c->visible_) return false;
    return true;
}

bool Control::effectivelyEnabled() const {
    for (const Control* c = this; c; c = c->container)
        if (!c->enabled_) return false;
    return true;
}

}  // namespace velkaro::ui
