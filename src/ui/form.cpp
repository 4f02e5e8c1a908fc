#include "ui/form.hpp"

#include <algorithm>

#include "ui/command_button.hpp"

namespace velkaro::ui {

Form::Form(std::string name, std::string formCaption, Rect b)
    : caption(std::move(formCaption)), bounds(b), name_(std::move(name)) {}

void Form::ensureLoaded() {
    if (loaded_ || loading_) return;
    loading_ = true;
    if (onLoad) onLoad();
    loading_ = false;
    loaded_ = true;
}

void Form::adopt(std::unique_ptr<Control> c) {
    c->form = this;
    controls_.push_back(std::move(c));
}

Control* Form::find(std::string_view n) {
    for (auto& c : controls_)
        if (c->name() == n) return c.get();
    return nullptr;
}

MenuBar& Form::setMenuBar(std::unique_ptr<MenuBar> bar) {
    menuBar_ = std::move(bar);
    return *menuBar_;
}

Rect Form::clientArea() const {
    const int top = bounds.row + 1 + (menuBar_ ? 1 : 0);
    return {top, bounds.col + 1, bounds.bottom() - 1 - top, bounds.width - 2};
}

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
        if (c.effectivelyVisible() && screenBounds(c).contains(screen)) return &c;
    }
    return nullptr;
}

std::vector<Control*> Form::tabOrder() const {
    std::vector<Control*> order;
    for (auto& c : controls_)
        if (c->takesFocus()) order.push_back(c.get());
    std::stable_sort(order.begin(), order.end(), [](const Control* a, const Control* b) {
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
        focused_->closePopup();
        focused_->focusChanged(false);
    }
    focused_ = &c;
    c.focusChanged(true);
    if (c.events.gotFocus) c.events.gotFocus();
    return true;
}

void Form::focusNext(bool backwards) {
    std::vector<Control*> order = tabOrder();
    std::erase_if(order, [](Control* c) { return !c->tabStop || !c->canReceiveFocus(); });
    if (order.empty()) return;
    auto it = std::find(order.begin(), order.end(), focused_);
    std::size_t i = 0;
    if (it == order.end()) {
        i = backwards ? order.size() - 1 : 0;
    } else {
        const std::size_t at = static_cast<std::size_t>(it - order.begin());
        i = backwards ? (at + order.size() - 1) % order.size() : (at + 1) % order.size();
    }
    setFocus(*order[i]);
}

void Form::ensureFocus() {
    if (focused_ && focused_->canReceiveFocus()) return;
    for (Control* c : tabOrder())
        if (c->tabStop && setFocus(*c)) return;
}

bool Form::handleAccessKey(char letter) {
    for (auto& c : controls_) {
        if (c->accessKey() != letter || !c->canReceiveFocus()) continue;
        setFocus(*c);
        c->accessKeyPressed();
        return true;
    }
    return false;
}

bool Form::handleKey(const KeyEvent& k) {
    if (k.key == Key::Char && (k.shift & shift::Alt) && k.ch < 0x80) {
        const char letter = static_cast<char>(k.ch | 0x20);
        if (handleAccessKey(letter)) return true;
    }
    if (k.key == Key::Tab || k.key == Key::BackTab) {
        if (focused_ && focused_->popupOpen()) focused_->closePopup();
        focusNext(k.key == Key::BackTab || (k.shift & shift::Shift));
        return true;
    }
    if (focused_ && focused_->canReceiveFocus()) {
        Control* target = focused_;
        // An open drop-down takes its keys (Enter chooses, Esc closes) first.
        if (target->popupOpen() && target->handleKey(k)) return true;
        if (target->events.keyDown && target->events.keyDown(keyCodeOf(k), k.shift)) return true;
        // The handler may have hidden the form or moved the focus.
        if (focused_ == target && target->canReceiveFocus() && target->handleKey(k)) return true;
    }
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
        if (popup.contains(at))
            return focused_->handlePopupMouse(m, {at.row - b.row, at.col - b.col}, doubleClick);
        if (m.action == MouseAction::Press && !b.contains(at)) focused_->closePopup();
    }
    Control* c = controlAt(at);
    if (!c || !c->effectivelyEnabled()) return bounds.contains(at);
    if (m.action == MouseAction::Press && c->takesFocus()) setFocus(*c);
    const Rect b = screenBounds(*c);
    c->handleMouse(m, {at.row - b.row, at.col - b.col}, doubleClick);
    return true;
}

void Form::draw(CellGrid& grid, const ColourScheme& s, bool active) const {
    Painter screen(grid, grid.bounds());
    const Colour face = vga::LightGrey;
    screen.fill(bounds, U' ', vga::Black, face);
    screen.box(bounds, s[SchemeEntry::FormBorder], face, active ? BoxStyle::Double : BoxStyle::Single);
    // Title bar over the top border.
    const Colour tbg = active ? s[SchemeEntry::TitleBackground] : s[SchemeEntry::InactiveTitleBackground];
    const Colour tfg = active ? s[SchemeEntry::TitleText] : s[SchemeEntry::InactiveTitleText];
    screen.fill({bounds.row, bounds.col, 1, bounds.width}, U' ', tfg, tbg);
    const int capWidth = std::min<int>(int(caption.size()), bounds.width - 2);
    screen.text(bounds.row, bounds.col + (bounds.width - capWidth) / 2, caption, tfg, tbg, capWidth);
    // Shadow one cell right and below.
    for (int r = bounds.row + 1; r <= bounds.bottom(); ++r)
        screen.recolour(r, bounds.right(), s[SchemeEntry::Shadow], vga::Black);
    for (int c = bounds.col + 1; c <= bounds.right(); ++c)
        screen.recolour(bounds.bottom(), c, s[SchemeEntry::Shadow], vga::Black);

    if (menuBar_) {
        Painter bar = screen.child({bounds.row + 1, bounds.col + 1, 1, bounds.width - 2});
        menuBar_->draw(bar, bounds.width - 2, s, -1);
    }
    const Rect client = clientArea();
    for (auto& c : controls_) {
        if (!c->effectivelyVisible()) continue;
        Painter p = Painter(grid, client).child(screenBounds(*c));
        DrawContext ctx{s, active && focused_ == c.get(), active, c->effectivelyEnabled()};
        c->draw(p, ctx);
    }
}

void Form::drawPopups(CellGrid& grid, const ColourScheme& s) const {
    if (!focused_ || !focused_->popupOpen() || !focused_->effectivelyVisible()) return;
    const Rect b = screenBounds(*focused_);
    // Drop-downs may reach beyond the form: clip to the screen only.
    Painter p(grid, grid.bounds(), {b.row, b.col});
    focused_->drawPopup(p, DrawContext{s, true, true, true});
}

}  // namespace velkaro::ui
