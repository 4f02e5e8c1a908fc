/*
 * Handles one button of a group whose members are looked up on each use, not stored. Space, the
 * access letter, an arrow key or a mouse press all end in choose(), which selects a button, clears
 * the others and fires Click. Code that sets the selection directly skips the event.
 */
#include "ui/option_button.hpp"

#include "ui/marked_caption.hpp"

#include <algorithm>

#include "ui/form.hpp"

namespace velkaro::ui {

OptionButton::OptionButton(std::string name, Rect b, std::string text)
    : Control(std::move(name), b), caption_(std::move(text)) {}

std::vector<OptionButton*> OptionButton::group() {
    // Without a form there is no tab order to search, so the button stands alone.
    if (!form) return {this};
    std::vector<OptionButton*> members;
    for (Control* c : form->tabOrder()) {
        auto* o = dynamic_cast<OptionButton*>(c);
        if (o && o->container == container) members.push_back(o);
    }
    return members;
}

void OptionButton::setSelected(bool on) {
    markDirty();
    if (on)
        for (OptionButton* o : group())
            if (o != this && o->selected_) {
                o->selected_ = false;
                o->markDirty();
            }
    selected_ = on;
}

void OptionButton::choose() {
    markDirty();
    // Comes before the event, so a Click handler already sees the group's new state.
    setSelected(true);
    fireClick();
}

bool OptionButton::handleKey(const KeyEvent& k) {
    if (k.isChar(U' ')) {
        choose();
        return true;
    }
    int step = 0;
    if (k.is(Key::Up) || k.is(Key::Left)) step = -1;
    if (k.is(Key::Down) || k.is(Key::Right)) step = 1;
    if (step == 0) return false;
    const std::vector<OptionButton*> members = group();
    const auto self = std::find(members.begin(), members.end(), this);
    if (self == members.end()) return true;
    const int n = static_cast<int>(members.size());
    const int at = static_cast<int>(self - members.begin());
    for (int i = 1; i < n; ++i) {
        // Adding n brings a negative remainder back into range: one step back from 0 in a group of
        // 3 gives -1, then 2. The loop ends before it gets back to this button.
        OptionButton* next = members[static_cast<std::size_t>(((at + step * i) % n + n) % n)];
        if (!next->canReceiveFocus()) continue;
        if (form) form->setFocus(*next);
        next->choose();
        break;
    }
    return true;
}

bool OptionButton::handleMouse(const MouseEvent& m, Point, bool) {
    if (m.action == MouseAction::Press) choose();
    return true;
}

void OptionButton::draw(Painter& p, const DrawContext& ctx) const {
    drawMarkedCaption(p, ctx, bounds, {U'(', selected_ ? U'•' : U' ', U')'}, caption_);
}

void OptionButton::setCaption(std::string c) {
    if (c == caption_) return;
    caption_ = std::move(c);
    markDirty();
}

}  // namespace velkaro::ui
