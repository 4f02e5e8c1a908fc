/*
 * Runs the screen: run() draws a frame, waits for one input event, dispatches it and repeats until
 * a quit or the end of input. The order of shown_ is the stacking order, and its last form is the
 * active one. Open menus get keys first, and commands come before the active form. The forms'
 * damage is composed into work_ and compared with grid_, and the cells that differ go to the
 * backend. messageBox() runs a loop of its own inside its caller, during which forms are drawn but
 * get no input.
 */
#include "ui/desktop.hpp"

#include <algorithm>

namespace velkaro::ui {

namespace {
constexpr std::int64_t kDoubleClickMs = 400;
}

Desktop::Desktop(Backend& backend) : backend_(backend) {}

Form& Desktop::addForm(std::unique_ptr<Form> form) {
    forms_.push_back(std::move(form));
    return *forms_.back();
}

Form* Desktop::findForm(std::string_view name) const {
    for (auto& f : forms_)
        if (f->name() == name) return f.get();
    return nullptr;
}

void Desktop::show(Form& form) {
    markAllDirty();
    form.ensureLoaded();
    // Keeps a form in shown_ at most once: showing one that is already up raises it to the top.
    std::erase(shown_, &form);
    shown_.push_back(&form);
    form.setOnScreen(true);
    form.ensureFocus();
}

void Desktop::hide(Form& form) {
    markAllDirty();
    // Closed here so that the drop-down is not still open when the form is shown again.
    if (form.focused()) form.focused()->closePopup();
    form.setOnScreen(false);
    std::erase(shown_, &form);
}

bool Desktop::isShown(const Form& form) const {
    return std::find(shown_.begin(), shown_.end(), &form) != shown_.end();
}

Form* Desktop::activeForm() const { return shown_.empty() ? nullptr : shown_.back(); }

void Desktop::activate(Form& form) {
    // Only a shown form can be raised, and the top one needs no redraw.
    if (!isShown(form) || activeForm() == &form) return;
    markAllDirty();
    if (Form* old = activeForm(); old && old->focused()) old->focused()->closePopup();
    std::erase(shown_, &form);
    shown_.push_back(&form);
    form.ensureFocus();
}

void Desktop::hideAllForms() {
    markAllDirty();
    menus_.close();
    // A copy, because hide() takes forms out of shown_ during the loop. It also keeps the stacking
    // order: showAllForms() shows the bottom form first, so the same one ends up active.
    hiddenForPicture_ = shown_;
    for (Form* f : hiddenForPicture_) hide(*f);
}

void Desktop::showAllForms() {
    markAllDirty();
    for (Form* f : hiddenForPicture_) show(*f);
    hiddenForPicture_.clear();
}

int Desktop::messageBox(std::string_view text, int kind, std::string_view title) {
    menus_.close();
    MessageBoxView view(text, kind, title);
    // modal_ only borrows the local view. Both ways out of the loop are breaks, so pop_back() is
    // reached before the view goes away.
    modal_.push_back(&view);
    markAllDirty();
    // Stands when the input ends or the user quits without choosing. A quit also ends run(), once
    // the caller of the message box has returned to it.
    int result = view.defaultResult();
    for (;;) {
        render();
        const InputEvent e = backend_.nextEvent(-1);
        std::optional<int> chosen;
        if (e.type == EventType::Key) chosen = view.handleKey(e.key);
        else if (e.type == EventType::Mouse) chosen = view.handleMouse(e.mouse);
        else if (e.type == EventType::Quit || e.type == EventType::End) {
            // The default never consents: No for questions.
            if (e.type == EventType::Quit) quit_ = true;
            break;
        }
        if (chosen) {
            result = *chosen;
            break;
        }
        markAllDirty();
    }
    modal_.pop_back();
    markAllDirty();
    return result;
}

void Desktop::run() {
    while (!quit_) {
        render();
        const InputEvent e = backend_.nextEvent(-1);
        if (e.type == EventType::End) break;
        dispatch(e);
    }
    // The screen as the input left it; after a quit nobody sees another frame.
    if (!quit_) render();
}

void Desktop::dispatch(const InputEvent& e) {
    // A note stays on the hint line until the next key or press; other mouse events leave it
    // there.
    if (e.type == EventType::Key ||
        (e.type == EventType::Mouse && e.mouse.action == MouseAction::Press))
        note_.clear();
    // Open menus are drawn over everything and change with every key.
    if (menus_.isOpen()) markAllDirty();
    switch (e.type) {
        case EventType::Key: dispatchKey(e.key); break;
        case EventType::Mouse: dispatchMouse(e.mouse); break;
        case EventType::Quit: quit_ = true; break;
        default: break;
    }
    // The check before the dispatch covers a menu this event closes, this one a menu it opens.
    if (menus_.isOpen()) markAllDirty();
    // Handlers may have changed the active form or disabled its focused control, so the focus is
    // settled again after every event.
    if (Form* f = activeForm()) f->ensureFocus();
}

void Desktop::openMenu(int index) {
    if (!main_ || !main_->menuBar() || !isShown(*main_)) return;
    MenuBar& bar = *main_->menuBar();
    if (index < 0 || index >= int(bar.items.size()) || !bar.items[index]->enabled) return;
    // The menu bar lies one row and one column inside the form's bounds. dispatchMouse() and
    // compose() use the same offset and must change with it.
    menus_.open(bar, main_->bounds.row + 1, main_->bounds.col + 1, index);
}

void Desktop::runMenuItem(MenuItem* item) {
    if (item && item->click) item->click();
}

// The main form and its menu bar must be in place first, or no item is tied to a command; the keys
// work without them. The table and the items are held by pointer and must outlive their use here.
void Desktop::setCommands(CommandTable& commands) {
    commands_ = &commands;
    commandItems_.clear();
    MenuBar* bar = main_ ? main_->menuBar() : nullptr;
    for (const CommandSpec& spec : commands.commands()) {
        MenuItem* item = bar && !spec.menuItem.empty() ? bar->find(spec.menuItem) : nullptr;
        if (!item) continue;
        const CommandId id = spec.id;
        item->click = [this, id] { commands_->run(id); };
        commandItems_.emplace_back(item, id);
    }
    updateMenuEnabling();
}

namespace {

// Whether the entry's command is enabled, or for a heading any command
// under it; an entry without one counts as enabled. `state` holds the
// commands' states by item.
bool anyEnabled(const MenuItem& item, const std::vector<std::pair<const MenuItem*, bool>>& state) {
    for (const auto& [of, on] : state)
        if (of == &item) return on;
    if (!item.hasSubmenu()) return true;
    return std::any_of(item.items.begin(), item.items.end(), [&](const auto& sub) {
        // A separator has no command and would count as enabled, keeping a heading lit whose real
        // entries are all disabled.
        return !sub->isSeparator() && anyEnabled(*sub, state);
    });
}

// The highest entry whose commands are all disabled is greyed: its items are
// then out of reach and stay as they are.
bool setEnabling(MenuItem& item, const std::vector<std::pair<const MenuItem*, bool>>& state) {
    if (item.isSeparator()) return false;
    const bool on = anyEnabled(item, state);
    bool changed = item.enabled != on;
    item.enabled = on;
    // The call stands left of the || so that every sub-item is updated; on the right it would be
    // skipped after the first change.
    if (on)
        for (auto& sub : item.items) changed = setEnabling(*sub, state) || changed;
    return changed;
}

}  // namespace

void Desktop::updateMenuEnabling() {
    if (!commands_ || !main_ || !main_->menuBar()) return;
    std::vector<std::pair<const MenuItem*, bool>> state;
    state.reserve(commandItems_.size());
    // Each command is asked once per update, so an item and the headings above it go by the same
    // answer.
    for (const auto& [item, id] : commandItems_) state.emplace_back(item, commands_->enabled(id));
    bool changed = false;
    for (auto& item : main_->menuBar()->items) changed = setEnabling(*item, state) || changed;
    if (changed) markAllDirty();
}

bool Desktop::openMenuByLetter(char letter) {
    if (!main_ || !main_->menuBar() || !isShown(*main_)) return false;
    MenuBar& bar = *main_->menuBar();
    const int i = bar.itemWithAccessKey(letter);
    if (i < 0) return false;
    // A disabled entry still uses up its letter, which then does not go on to the form as a key.
    if (!bar.items[i]->enabled) return true;
    if (bar.items[i]->hasSubmenu()) openMenu(i);
    else runMenuItem(bar.items[i].get());
    return true;
}

void Desktop::dispatchKey(const KeyEvent& k) {
    if (menus_.isOpen()) {
        MenuItem* chosen = nullptr;
        menus_.handleKey(k, chosen);
        runMenuItem(chosen);
        // An open menu takes every key, whether or not it chose an item.
        return;
    }
    // Tested before the commands, so a chord on F10 would not run, while one on F6 would win over
    // the window switch below.
    if (k.is(Key::F10)) {
        if (main_ && main_->menuBar()) {
            const auto& items = main_->menuBar()->items;
            for (int i = 0; i < int(items.size()); ++i)
                if (items[i]->enabled && items[i]->visible) {
                    openMenu(i);
                    break;
                }
        }
        return;
    }
    if (commands_)
        for (const CommandSpec& spec : commands_->commands())
            for (const KeyChord& chord : spec.keys)
                if (chord.matches(k)) {
                    commands_->run(spec.id);
                    // One key runs at most one command, the first match in table order.
                    return;
                }
    if (k.is(Key::F6)) {
        // Raises the bottom form: A, B, C with C active becomes B, C, A and then C, A, B, so
        // repeated presses go through all of them.
        if (shown_.size() > 1) activate(*shown_.front());
        return;
    }
    Form* f = activeForm();
    if (k.key == Key::Char && (k.shift & shift::Alt) && k.ch < 0x80) {
        // Setting bit 0x20 makes an ASCII letter lower case, 'F' (0x46) to 'f' (0x66); digits such
        // as '1' (0x31) have it already.
        const char letter = static_cast<char>(k.ch | 0x20);
        if (f && f->handleAccessKey(letter)) return;
        if (openMenuByLetter(letter)) return;
    }
    if (f) f->handleKey(k);
}

Form* Desktop::formAt(Point p) const {
    // From the top down, so the form the user sees at p is found. A drop-down hanging out of its
    // form's bounds still belongs to that form.
    for (auto it = shown_.rbegin(); it != shown_.rend(); ++it)
        if ((*it)->bounds.contains(p) || (*it)->popupAt(p)) return *it;
    return nullptr;
}

void Desktop::dispatchMouse(const MouseEvent& m) {
    bool doubleClick = false;
    if (m.action == MouseAction::Press) {
        const Point at{m.row, m.col};
        // A second press on the same cell counts up to and including 400 ms: presses at 1000 and
        // 1400 make a double click, at 1000 and 1401 two single ones.
        doubleClick = at == lastPress_ && m.timeMs - lastPressMs_ <= kDoubleClickMs;
        // After a double click no cell is remembered, so a third quick press starts a new pair.
        lastPress_ = doubleClick ? Point{-1, -1} : at;
        lastPressMs_ = m.timeMs;
    }
    if (menus_.isOpen()) {
        MenuItem* chosen = nullptr;
        // What the menus do not take goes on to the menu bar or the form at that cell.
        if (menus_.handleMouse(m, chosen)) {
            runMenuItem(chosen);
            return;
        }
    }
    // The press counts for the bar only where the main form is topmost at that cell; a form lying
    // over the bar gets it instead.
    if (m.action == MouseAction::Press && main_ && main_->menuBar() && isShown(*main_) &&
        m.row == main_->bounds.row + 1 && m.col > main_->bounds.col &&
        m.col < main_->bounds.right() - 1 && formAt({m.row, m.col}) == main_) {
        const int i = main_->menuBar()->itemAt(m.col - main_->bounds.col - 1);
        if (i >= 0) {
            MenuBar& bar = *main_->menuBar();
            if (bar.items[i]->enabled) {
                if (bar.items[i]->hasSubmenu()) openMenu(i);
                else runMenuItem(bar.items[i].get());
            }
            // An entry takes the press even when it is disabled, and the main form is not raised
            // by it.
            return;
        }
    }
    Form* f = formAt({m.row, m.col});
    if (!f) return;
    // Only a press raises a form; other mouse events reach the one under the pointer where it
    // stands.
    if (m.action == MouseAction::Press) activate(*f);
    f->handleMouse(m, doubleClick);
}

std::string Desktop::hintText() const {
    if (!modal_.empty()) return " Enter Choose  Tab/\u2190\u2192 Other button  Esc Close";
    if (menus_.isOpen())
        return " \u2191\u2193 Move  Enter Choose  \u2190\u2192 Other menu  Esc Close";
    if (!note_.empty()) return " " + note_;
    // The commands' words after the forms' own; the forms' longer words only
    // where they leave the last column free, else their shorter ones; then
    // the commands' words that come first, where there is room.
    std::vector<std::string_view> first, last;
    if (commands_)
        for (const CommandSpec& spec : commands_->commands()) {
            if (spec.hintPlace == HintPlace::None || !commands_->enabled(spec.id)) continue;
            (spec.hintPlace == HintPlace::First ? first : last).push_back(spec.hint);
        }
    auto joined = [](std::string keys, const std::vector<std::string_view>& words) {
        for (std::string_view w : words) keys.append("  ").append(w);
        return keys;
    };
    std::string keys = joined(" F10 Menu  Alt+letter Choose  Tab Next  F6 Next window", last);
    if (keys.size() >= static_cast<std::size_t>(CellGrid::kCols))
        keys = joined(" F10 Menu  Tab Next  F6 Window", last);
    // Walked backwards because each hint goes in front: of A and B, B is added first and A before
    // it, which keeps their order. When room runs out, the earlier ones are left out.
    for (auto w = first.rbegin(); w != first.rend(); ++w) {
        std::string wider = " " + std::string(*w) + " " + keys;
        if (wider.size() > static_cast<std::size_t>(CellGrid::kCols)) break;
        keys = std::move(wider);
    }
    return keys;
}

void Desktop::drawHints(CellGrid& grid, const Rect& clip) const {
    if (clip.intersect({kHintRow, 0, 1, CellGrid::kCols}).empty()) return;
    const std::string line = hintText();
    const char* text = line.c_str();
    Painter p(grid, clip);
    const Colour bg = scheme[SchemeEntry::HintBackground], fg = scheme[SchemeEntry::HintText];
    p.fill({kHintRow, 0, 1, CellGrid::kCols}, U' ', fg, bg);
    // UTF-8 text: decode the few arrow glyphs used above.
    int col = 0;
    // i counts bytes and col counts cells: an arrow moves i by three and col by one.
    for (std::size_t i = 0; text[i] && col < CellGrid::kCols; ++col) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        char32_t ch = c;
        if (c >= 0xE0) {
            // U+2190 is E2 86 90 in UTF-8: 2 << 12, 6 << 6 and 0x10 together give 0x2190.
            ch = (char32_t(c & 0x0F) << 12) | (char32_t(text[i + 1] & 0x3F) << 6) |
                 char32_t(text[i + 2] & 0x3F);
            i += 3;
        } else {
            ++i;
        }
        p.put(kHintRow, col, ch, fg, bg);
    }
}

void Desktop::compose(CellGrid& g, const Rect& area) const {
    // A form paints every cell of its bounds: nothing under the topmost one
    // that holds the whole area is seen, not even the desktop.
    std::size_t above = shown_.size();  // one past that form; 0 when none holds it
    while (above > 0 && shown_[above - 1]->bounds.intersect(area) != area) --above;
    // With three forms shown and the middle one holding the area, above stops at 2 and drawing
    // starts at index 1, then goes up to the top.
    const std::size_t lowest = above > 0 ? above - 1 : 0;
    if (above == 0) {
        g.fill(area, Cell{U' ', scheme[SchemeEntry::DesktopText],
                          scheme[SchemeEntry::DesktopBackground]});
    }
    for (std::size_t i = lowest; i < shown_.size(); ++i) {
        Form* f = shown_[i];
        // While a message box is up, no form is drawn as the active one.
        if (!f->outerBounds().intersect(area).empty())
            f->draw(g, scheme, f == activeForm() && modal_.empty(), area);
    }
    // After all the forms, so that an open drop-down is not painted over.
    if (Form* f = activeForm()) f->drawPopups(g, scheme, area);
    // Menus and message boxes come only with a whole frame (see render).
    if (menus_.isOpen() && main_) {
        Painter bar(g, {main_->bounds.row + 1, main_->bounds.col + 1, 1, main_->bounds.width - 2},
                    {main_->bounds.row + 1, main_->bounds.col + 1});
        main_->menuBar()->draw(bar, main_->bounds.width - 2, scheme, menus_.openTopIndex());
        menus_.draw(g, scheme);
        // The form's caret would otherwise show through the menu.
        g.cursor.reset();
    }
    for (MessageBoxView* m : modal_) m->draw(g, scheme);
    // Last, so the hint row covers whatever reaches into it.
    drawHints(g, area);
}

bool Desktop::framePending() const {
    if (allDirty_ || menus_.isOpen() || !modal_.empty()) return true;
    return std::any_of(shown_.begin(), shown_.end(), [](const Form* f) { return f->hasDamage(); });
}

// Leaves work_, grid_ and the pending damage alone, so it can be called between frames without
// changing what render() does next.
void Desktop::composeWhole(CellGrid& into) const {
    into.clear();
    compose(into, into.bounds());
}

void Desktop::composeChanges(const Rect& area) {
    compose(work_, area);
    for (int r = area.row; r < area.bottom(); ++r) {
        const std::span<const Cell> now = work_.rowCells(r), before = grid_.rowCells(r);
        // Equal cells are trimmed from both ends first. If abcdef becomes aXcdYf, columns 1 to 4
        // remain, and the loop below marks columns 1 and 4 as two separate runs.
        int first = area.col, last = area.right();
        while (first < last && now[first] == before[first]) ++first;
        while (last > first && now[last - 1] == before[last - 1]) --last;
        // Each run of changed cells on its own: the backend is handed no
        // cell that did not change.
        for (int c = first; c < last;) {
            int end = c + 1;
            while (end < last && now[end] != before[end]) ++end;
            // grid_ takes over the new cells and so stays the picture that the next frame is
            // compared with.
            for (int i = c; i < end; ++i) grid_.setInside(r, i, now[i]);
            grid_.markDirty(r, c, end);
            c = end;
            while (c < last && now[c] == before[c]) ++c;
        }
    }
}

void Desktop::render() {
    // First, so that whatever it changes is still part of this frame.
    if (beforeFrame) beforeFrame();
    std::vector<Rect> damage;
    for (auto& f : forms_) {
        // Hidden forms are emptied too and their damage dropped, since show() has everything drawn
        // again.
        std::vector<Rect> d = f->takeDamage();
        if (isShown(*f)) damage.insert(damage.end(), d.begin(), d.end());
    }
    if (menus_.isOpen() || !modal_.empty()) allDirty_ = true;
    // The hint line follows state no form holds: what can be undone.
    if (std::string hints = hintText(); hints != hintsDrawn_) {
        // Compared with the text last drawn, so a command that becomes enabled changes the line
        // without any form being marked.
        hintsDrawn_ = std::move(hints);
        damage.push_back({kHintRow, 0, 1, CellGrid::kCols});
    }
    if (!allDirty_ && damage.empty()) return;
    // A caret that moves without any cell changing must still be presented.
    const std::optional<Point> cursorBefore = grid_.cursor;
    const bool whole = allDirty_;
    allDirty_ = false;
    if (whole) {
        work_.clear();
        // Even a whole frame is compared with grid_, so only cells that differ are marked.
        composeChanges(grid_.bounds());
    } else {
        // The caret stays where it is unless what holds it is drawn again.
        work_.cursor = grid_.cursor;
        for (const Rect& r : damage)
            if (work_.cursor && r.contains(*work_.cursor)) work_.cursor.reset();
        for (const Rect& r : damage) {
            // Damage may reach past the screen edge, while composeChanges() indexes rows and
            // columns directly.
            const Rect in = r.intersect(grid_.bounds());
            if (!in.empty()) composeChanges(in);
        }
    }
    grid_.cursor = work_.cursor;
    // A whole frame is always shown: the backend may have lost the screen.
    if (whole || grid_.anyDirty() || grid_.cursor != cursorBefore) backend_.present(grid_);
    // Only after present(), which is handed the grid with its marks; the next frame starts with
    // none.
    grid_.clearDirty();
}

}  // namespace velkaro::ui
