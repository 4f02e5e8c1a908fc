/*
 * Turns input into calls on the controls of a window, and changes into a short list of screen
 * rectangles to draw again. Keys and mouse events enter through handleKey and handleMouse, which
 * pick a target, may move the focus, and mark what the target covered before and after. The marks
 * gather in damage_ until takeDamage hands them over; draw and drawPopups then paint what lies in
 * the clip they are given. Marks are dropped while the form is off the screen, so
 * setOnScreen(true) has to come before them.
 */
#include "ui/form.hpp"

#include <algorithm>

#include "ui/command_button.hpp"

namespace velkaro::ui {

Form::Form(std::string name, std::string formCaption, Rect b)
    : bounds(b), name_(std::move(name)), caption_(std::move(formCaption)) {}

void Form::setCaption(std::string c) {
    if (c == caption_) return;
    caption_ = std::move(c);
    // The caption shows in the title row alone, so one row of the window's width is marked.
    markDirty({bounds.row, bounds.col, 1, bounds.width});
}

namespace {

// The smallest rectangle that covers both: {2,5,1,10} and {4,5,1,10} give {2,5,3,10}, including
// the row between them.
Rect unionOf(const Rect& a, const Rect& b) {
    const int top = std::min(a.row, b.row), left = std::min(a.col, b.col);
    const int bottom = std::max(a.bottom(), b.bottom()), right = std::max(a.right(), b.right());
    return {top, left, bottom - top, right - left};
}

// Areas in one column at most a row apart, or on the same rows a few cells
// apart (as the fields of boxes side by side are): composing their union
// costs less than composing each.
bool worthJoining(const Rect& a, const Rect& b) {
    // bottom() is exclusive, so + 1 allows a gap of one row: an area in row 2 (bottom 3) joins one
    // in row 4 but not one in row 5.
    if (a.col == b.col && a.width == b.width)
        return a.row <= b.bottom() + 1 && b.row <= a.bottom() + 1;
    constexpr int kCellsApart = 3;
    if (a.row == b.row && a.height == b.height)
        return a.col <= b.right() + kCellsApart && b.col <= a.right() + kCellsApart;
    return false;
}

}  // namespace

// popupBounds counts from the control's top-left cell, hence the offset by its screen corner. The
// drop-down is included only while open, so callers mark before closing it.
Rect Form::dirtyArea(const Control& c) const {
    const Rect b = screenBounds(c);
    if (!c.popupOpen()) return b;
    return unionOf(b, c.popupBounds().offset({b.row, b.col}));
}

// Only the first entry that fits is widened, and it is not compared with the others again, so
// entries may overlap.
void Form::markDirty(const Rect& area) {
    if (!onScreen_ || area.empty()) return;
    for (Rect& r : damage_) {
        if (r.intersect(area) == area) return;
        if (worthJoining(r, area)) {
            r = unionOf(r, area);
            return;
        }
    }
    // Many small areas cost more to compose one by one than their union.
    if (damage_.size() >= 16) {
        // With 16 entries held, the next one that cannot be joined folds them all into one
        // rectangle, so the list stays at 16 or fewer.
        Rect u = area;
        for (const Rect& r : damage_) u = unionOf(u, r);
        damage_.assign(1, u);
        return;
    }
    damage_.push_back(area);
}

void Form::markDirty(const Control& c) {
    // Tested here as well to save working out the screen position of a control whose mark would be
    // dropped.
    if (onScreen_) markDirty(dirtyArea(c));
}

// An enabled, visible item "File" gives "File11", and disabling it gives "File01". Other changes
// to an item do not alter this string.
std::string Form::menuBarState() const {
    std::string state;
    if (!menuBar_) return state;
    for (const auto& item : menuBar_->items) {
        state += item->caption;
        state += item->enabled ? '1' : '0';
        state += item->visible ? '1' : '0';
    }
    return state;
}

// Leaves drawnMenuBar_ alone, so a changed menu bar keeps counting as damage until takeDamage
// records it.
bool Form::hasDamage() const {
    return !damage_.empty() || (menuBar_ && menuBarState() != drawnMenuBar_);
}

std::vector<Rect> Form::takeDamage() {
    if (menuBar_) {
        std::string state = menuBarState();
        if (state != drawnMenuBar_) {
            // Marked before the swap below, so that the menu row leaves with this batch.
            markDirty({bounds.row + 1, bounds.col + 1, 1, bounds.width - 2});
            drawnMenuBar_ = std::move(state);
        }
    }
    std::vector<Rect> out;
    out.swap(damage_);
    return out;
}

void Form::ensureLoaded() {
    if (loaded_ || loading_) return;
    // Set before the handler runs: onLoad may call get, which comes back here and must return
    // instead of running onLoad again. loaded() stays false until the handler is done.
    loading_ = true;
    if (onLoad) onLoad();
    loading_ = false;
    loaded_ = true;
}

void Form::adopt(std::unique_ptr<Control> c) {
    c->form = this;
    // The order of adding matters later: draw paints in it, controlAt searches it backwards, and
    // tabOrder uses it to settle ties.
    controls_.push_back(std::move(c));
}

Control* Form::find(std::string_view n) {
    for (auto& c : controls_)
        if (c->name() == n) return c.get();
    return nullptr;
}

MenuBar& Form::setMenuBar(std::unique_ptr<MenuBar> bar) {
    // Destroys the previous bar, so references to it end here. The new one must not be null, as it
    // is dereferenced at once.
    menuBar_ = std::move(bar);
    return *menuBar_;
}

// For bounds {0,0,25,80} this is {1,1,23,78} without a menu bar and {2,1,22,78} with one, so
// setting a bar moves the controls down a row.
Rect Form::clientArea() const {
    const int top = bounds.row + 1 + (menuBar_ ? 1 : 0);
    return {top, bounds.col + 1, bounds.bottom() - 1 - top, bounds.width - 2};
}

// Adds up the containers from the outside in. With the client area at {1,1}, a Frame at {4,10} has
// its interior at {6,12}, so a control at {2,3} in it lands on {8,15}.
Point Form::interiorOrigin(const Control& c) const {
    if (!c.container) {
        const Rect client = clientArea();
        return {client.row, client.col};
    }
    const Point outer = interiorOrigin(*c.container);
    const Point inner = c.container->interiorOrigin();
    return {outer.row + c.container->bounds.row + inner.row,
            outer.col + c.container->bounds.col + inner.col};
}

Rect Form::screenBounds(const Control& c) const { return c.bounds.offset(interiorOrigin(c)); }

Control* Form::controlAt(Point screen) const {
    // Later controls are drawn over earlier ones, and controls inside a frame
    // are created after it.
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        Control& c = **it;
        // Disabled controls are found too, so a click on one stops there and does not reach a
        // control beneath it.
        if (c.effectivelyVisible() && screenBounds(c).contains(screen)) return &c;
    }
    return nullptr;
}

std::vector<Control*> Form::tabOrder() const {
    std::vector<Control*> order;
    for (auto& c : controls_)
        if (c->takesFocus()) order.push_back(c.get());
    std::stable_sort(order.begin(), order.end(), [](const Control* a, const Control* b) {
        // Negative indices sort last, and the stable sort keeps equal ones in creation order: 2,
        // -1, 0, -1 becomes 0, 2, then both -1. Controls without tabStop are still in the list;
        // callers filter them.
        const int ka = a->tabIndex < 0 ? 1 << 20 : a->tabIndex;
        const int kb = b->tabIndex < 0 ? 1 << 20 : b->tabIndex;
        return ka < kb;
    });
    return order;
}

bool Form::setFocus(Control& c) {
    if (!c.canReceiveFocus()) return false;
    if (focused_ == &c) return true;
    if (focused_) {
        // Marked while the drop-down is still open, since afterwards its area would no longer be
        // part of the control's rectangle.
        markDirty(*focused_);
        focused_->closePopup();
        focused_->focusChanged(false);
        markDirty(*focused_);
    }
    // Set before gotFocus fires, so the handler sees the new focus. The handler may move it on, so
    // true does not promise that c still has it.
    focused_ = &c;
    c.focusChanged(true);
    markDirty(c);
    if (c.events.gotFocus) c.events.gotFocus();
    return true;
}

void Form::focusNext(bool backwards) {
    std::vector<Control*> order = tabOrder();
    std::erase_if(order, [](Control* c) { return !c->tabStop || !c->canReceiveFocus(); });
    if (order.empty()) return;
    auto it = std::find(order.begin(), order.end(), focused_);
    std::size_t i = 0;
    // No focus, or a focused control that is not a usable tab stop, enters the ring at its first
    // or last control.
    if (it == order.end()) {
        i = backwards ? order.size() - 1 : 0;
    } else {
        const std::size_t at = static_cast<std::size_t>(it - order.begin());
        // Adding the size first keeps the unsigned subtraction from wrapping: of 3 controls, going
        // back from 0 gives (0 + 3 - 1) % 3 = 2.
        i = backwards ? (at + order.size() - 1) % order.size() : (at + 1) % order.size();
    }
    setFocus(*order[i]);
}

void Form::ensureFocus() {
    // A focused control that can no longer receive the focus counts as none, and the first tab
    // stop that accepts takes over.
    if (focused_ && focused_->canReceiveFocus()) return;
    for (Control* c : tabOrder())
        if (c->tabStop && setFocus(*c)) return;
}

bool Form::handleAccessKey(char letter) {
    for (auto& c : controls_) {
        // A match that cannot receive the focus is passed over, so a later control with the same
        // letter can act.
        if (c->accessKey() != letter || !c->canReceiveFocus()) continue;
        setFocus(*c);
        c->accessKeyPressed();
        return true;
    }
    return false;
}

bool Form::handleKey(const KeyEvent& k) {
    if (k.key == Key::Char && (k.shift & shift::Alt) && k.ch < 0x80) {
        // Setting bit 0x20 folds 'A' (0x41) to 'a' (0x61). A letter that no control claims goes on
        // to the checks below.
        const char letter = static_cast<char>(k.ch | 0x20);
        if (handleAccessKey(letter)) return true;
    }
    if (k.key == Key::Tab || k.key == Key::BackTab) {
        if (focused_ && focused_->popupOpen()) {
            // Closed here and not left to setFocus, which returns early when the only tab stop is
            // the one already focused.
            markDirty(*focused_);
            focused_->closePopup();
        }
        focusNext(k.key == Key::BackTab || (k.shift & shift::Shift));
        return true;
    }
    if (focused_ && focused_->canReceiveFocus()) {
        Control* target = focused_;
        // What a control does with a key shows in it (or its drop-down):
        // both as they were and as they are are drawn again, unless the
        // control marks its changes itself.
        const Rect before = dirtyArea(*target);
        // The argument is evaluated before the call, so the control has already acted on the key
        // when the areas are marked. An unhandled key marks nothing.
        const auto handledBy = [this, target, before](bool handled) {
            if (handled && !target->marksInputChanges()) {
                markDirty(before);
                markDirty(*target);
            }
            return handled;
        };
        // An open drop-down takes its keys (Enter chooses, Esc closes) first.
        if (target->popupOpen() && handledBy(target->handleKey(k))) return true;
        if (target->events.keyDown && target->events.keyDown(keyCodeOf(k), k.shift)) return true;
        // The handler may have hidden the form or moved the focus.
        if (focused_ == target && target->canReceiveFocus() && handledBy(target->handleKey(k)))
            return true;
    }
    // Reached only when neither the KeyDown handler nor the focused control took the key.
    if (k.is(Key::Enter) && defaultButton && defaultButton->canReceiveFocus()) {
        defaultButton->press();
        return true;
    }
    if (k.is(Key::Escape) && cancelButton && cancelButton->canReceiveFocus()) {
        cancelButton->press();
        return true;
    }
    return false;
}

bool Form::popupAt(Point screen) const {
    if (!focused_ || !focused_->popupOpen()) return false;
    const Rect b = screenBounds(*focused_);
    return focused_->popupBounds().offset({b.row, b.col}).contains(screen);
}

bool Form::handleMouse(const MouseEvent& m, bool doubleClick) {
    const Point at{m.row, m.col};
    if (focused_ && focused_->popupOpen()) {
        const Rect b = screenBounds(*focused_);
        const Rect popup = focused_->popupBounds().offset({b.row, b.col});
        if (popup.contains(at)) {
            Control* target = focused_;
            // Marked before and after, because the click may close the drop-down or change its
            // size. The target is kept in a local because a handler may move the focus.
            markDirty(*target);
            const bool handled =
                target->handlePopupMouse(m, {at.row - b.row, at.col - b.col}, doubleClick);
            markDirty(*target);
            return handled;
        }
        // A press outside both closes the drop-down and still goes on to the control under it. A
        // press on the control itself is left to its own handleMouse.
        if (m.action == MouseAction::Press && !b.contains(at)) {
            markDirty(*focused_);
            focused_->closePopup();
        }
    }
    Control* c = controlAt(at);
    // Clicks on bare face or a disabled control count as handled; false means the cell lies
    // outside the window.
    if (!c || !c->effectivelyEnabled()) return bounds.contains(at);
    if (m.action == MouseAction::Press && c->takesFocus()) setFocus(*c);
    const Rect b = screenBounds(*c);
    const bool wholeAgain = !c->marksInputChanges();
    if (wholeAgain) markDirty(*c);
    c->handleMouse(m, {at.row - b.row, at.col - b.col}, doubleClick);
    if (wholeAgain) markDirty(*c);
    return true;
}

void Form::draw(CellGrid& grid, const ColourScheme& s, bool active, const Rect& clip) const {
    Painter screen(grid, clip);
    const Colour face = vga::LightGrey;
    screen.fill(bounds, U' ', vga::Black, face);
    // Border, title and shadow only where the clip reaches them: most frames
    // redraw a control or two inside.
    if (clip.intersect(bounds.inset(1)) != clip) {
        screen.box(bounds, s[SchemeEntry::FormBorder], face,
                   active ? BoxStyle::Double : BoxStyle::Single);
        // Title bar over the top border.
        const Colour tbg =
            active ? s[SchemeEntry::TitleBackground] : s[SchemeEntry::InactiveTitleBackground];
        const Colour tfg = active ? s[SchemeEntry::TitleText] : s[SchemeEntry::InactiveTitleText];
        screen.fill({bounds.row, bounds.col, 1, bounds.width}, U' ', tfg, tbg);
        // Leaves a cell free at either end. In a window 20 wide, a caption of 5 starts (20 - 5) /
        // 2 = 7 cells in.
        const int capWidth = std::min<int>(int(caption_.size()), bounds.width - 2);
        screen.text(bounds.row, bounds.col + (bounds.width - capWidth) / 2, caption_, tfg, tbg,
                    capWidth);
        // Shadow one cell right and below.
        for (int r = bounds.row + 1; r <= bounds.bottom(); ++r)
            screen.recolour(r, bounds.right(), s[SchemeEntry::Shadow], vga::Black);
        for (int c = bounds.col + 1; c <= bounds.right(); ++c)
            screen.recolour(bounds.bottom(), c, s[SchemeEntry::Shadow], vga::Black);
    }

    if (menuBar_ && clip.row <= bounds.row + 1 && clip.bottom() > bounds.row + 1) {
        Painter bar = screen.child({bounds.row + 1, bounds.col + 1, 1, bounds.width - 2});
        menuBar_->draw(bar, bounds.width - 2, s, -1);
    }
    // Positions are measured from the whole client area, and the clipped one only limits painting:
    // its corner moves with the clip and would shift the controls.
    const Rect wholeClient = clientArea();
    const Rect client = wholeClient.intersect(clip);
    for (auto& c : controls_) {
        // Most controls sit in the client area itself: no walk up containers.
        const Rect at =
            c->container ? screenBounds(*c) : c->bounds.offset({wholeClient.row, wholeClient.col});
        if (at.intersect(client).empty() || !c->effectivelyVisible()) continue;
        // Clipping to the client area keeps a control that is too large off the border and the
        // menu bar.
        Painter p = Painter(grid, client).child(at);
        DrawContext ctx{s, active && focused_ == c.get(), active, c->effectivelyEnabled()};
        c->draw(p, ctx);
    }
}

void Form::drawPopups(CellGrid& grid, const ColourScheme& s, const Rect& clip) const {
    if (!focused_ || !focused_->popupOpen() || !focused_->effectivelyVisible()) return;
    const Rect b = screenBounds(*focused_);
    // Drop-downs may reach beyond the form: clip to the screen only.
    Painter p(grid, clip, {b.row, b.col});
    focused_->drawPopup(p, DrawContext{s, true, true, true});
}

}  // namespace velkaro::ui
