/*
 * Builds the menu tree and runs the menus opened from the bar. MenuController points to the bar
 * and keeps the index of the open top item and path_, which holds the highlighted index, or -1,
 * for each open box. Boxes are not stored: levelOwner walks path_ down from the top item and
 * levelBox works out the place from that, so a push opens a box and a pop closes one. A picked
 * item is handed back through `chosen` once the menus are closed; running its click is left to the
 * caller.
 */
#include "ui/menu.hpp"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace velkaro::ui {

MenuItem& MenuItem::add(std::string itemName, std::string itemCaption,
                        std::function<void()> onClick) {
    // Each item is allocated on its own, so the reference returned stays valid when the vector
    // grows. Calling add on that reference builds a submenu.
    items.push_back(std::make_unique<MenuItem>(std::move(itemName), std::move(itemCaption)));
    items.back()->click = std::move(onClick);
    return *items.back();
}

MenuItem& MenuItem::separator(std::string itemName) { return add(std::move(itemName), "-"); }

// Depth first, an item before its submenu; of several items with the same name the first met is
// returned.
MenuItem* MenuItem::find(std::string_view itemName) {
    if (name == itemName) return this;
    for (auto& i : items)
        if (MenuItem* f = i->find(itemName)) return f;
    return nullptr;
}

MenuItem& MenuBar::add(std::string itemName, std::string itemCaption,
                       std::function<void()> onClick) {
    items.push_back(std::make_unique<MenuItem>(std::move(itemName), std::move(itemCaption)));
    items.back()->click = std::move(onClick);
    return *items.back();
}

MenuItem* MenuBar::find(std::string_view itemName) {
    for (auto& i : items)
        if (MenuItem* f = i->find(itemName)) return f;
    return nullptr;
}

// For names that must exist: an unknown one throws, where find returns null.
MenuItem& MenuBar::get(std::string_view itemName) {
    MenuItem* m = find(itemName);
    if (!m) throw std::logic_error("no menu item " + std::string(itemName));
    return *m;
}

// Where the caption starts, from the bar's left edge. Each visible item takes its caption and a
// blank on both sides: captions 4 and 5 wide put the first three items at 1, 7 and 14.
int MenuBar::itemColumn(int i) const {
    int col = 1;
    for (int k = 0; k < i && k < int(items.size()); ++k)
        if (items[k]->visible) col += captionWidth(items[k]->caption) + 2;
    return col;
}

int MenuBar::itemAt(int col) const {
    for (int i = 0; i < int(items.size()); ++i) {
        if (!items[i]->visible) continue;
        // The blanks around a caption belong to its item, so visible items leave no gaps: with
        // captions 4 and 5 wide, columns 0 to 5 are the first and 6 to 12 the second.
        const int start = itemColumn(i) - 1;
        if (col >= start && col < start + captionWidth(items[i]->caption) + 2) return i;
    }
    return -1;
}

int MenuBar::itemWithAccessKey(char letter) const {
    // The inner cast matters because tolower is undefined for negative values other than EOF.
    const char l = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    // Disabled items are found too; the caller has to check `enabled`.
    for (int i = 0; i < int(items.size()); ++i)
        if (items[i]->visible && accessLetter(items[i]->caption) == l) return i;
    return -1;
}

void MenuBar::draw(Painter& p, int width, const ColourScheme& s, int highlighted) const {
    p.fill({0, 0, 1, width}, U' ', s[SchemeEntry::MenuText], s[SchemeEntry::MenuBackground]);
    for (int i = 0; i < int(items.size()); ++i) {
        const MenuItem& item = *items[i];
        if (!item.visible) continue;
        const int col = itemColumn(i);
        const bool hi = i == highlighted;
        const Colour bg = hi ? s[SchemeEntry::HighlightBackground] : s[SchemeEntry::MenuBackground];
        const Colour fg = !item.enabled ? s[SchemeEntry::DisabledText]
                          : hi          ? s[SchemeEntry::HighlightText]
                                        : s[SchemeEntry::MenuText];
        const Colour key = item.enabled ? s[SchemeEntry::AccessKey] : fg;
        p.fill({0, col - 1, 1, captionWidth(item.caption) + 2}, U' ', fg, bg);
        p.caption(0, col, item.caption, fg, bg, key);
    }
}

// ---- open menus ----

namespace {

// The first selectable index from `from` on, going by `step` and wrapping round; -1 if there is
// none or the menu is empty. The double % is needed because C++ keeps the sign: with 5 items, -1
// becomes 4.
int firstSelectable(const MenuItem& owner, int from, int step) {
    const int n = int(owner.items.size());
    for (int k = 0; k < n; ++k) {
        const int i = ((from + step * k) % n + n) % n;
        if (owner.items[i]->selectable()) return i;
    }
    return -1;
}

// Hidden items take no row, so index and row can differ: with item 1 hidden, item 3 is on row 2.
// itemAtRow goes the other way.
int visibleRow(const MenuItem& owner, int index) {
    int row = 0;
    for (int i = 0; i < index; ++i)
        if (owner.items[i]->visible) ++row;
    return row;
}

int itemAtRow(const MenuItem& owner, int row) {
    int r = 0;
    for (int i = 0; i < int(owner.items.size()); ++i) {
        if (!owner.items[i]->visible) continue;
        if (r == row) return i;
        ++r;
    }
    return -1;
}

Rect boxSize(const MenuItem& owner) {
    int width = 0, rows = 0;
    bool cascades = false;
    for (auto& i : owner.items) {
        if (!i->visible) continue;
        ++rows;
        width = std::max(width, captionWidth(i->caption));
        cascades = cascades || i->hasSubmenu();
    }
    // Two rows for the border; four columns for a border and a blank on each side; two more when
    // an item has a submenu arrow. A widest caption of 10 gives 14 or 16.
    return {0, 0, rows + 2, width + 4 + (cascades ? 2 : 0)};
}

}  // namespace

void MenuController::open(MenuBar& bar, int barRow, int barCol, int topIndex) {
    bar_ = &bar;
    barRow_ = barRow;
    barCol_ = barCol;
    openTop(topIndex);
}

void MenuController::close() {
    bar_ = nullptr;
    top_ = -1;
    path_.clear();
}

void MenuController::openTop(int index) {
    top_ = index;
    path_.clear();
    const MenuItem& item = *bar_->items[index];
    // Without a submenu path_ stays empty: the item is open on the bar but has no box, a state
    // handleKey treats separately.
    if (item.hasSubmenu()) path_.push_back(firstSelectable(item, 0, 1));
}

// Level 0 belongs to the top item, each further level to the item highlighted in the box before
// it. Null when closed or when the path ends or has no highlight before `level`.
const MenuItem* MenuController::levelOwner(int level) const {
    if (!bar_ || top_ < 0) return nullptr;
    const MenuItem* owner = bar_->items[top_].get();
    for (int k = 0; k < level; ++k) {
        if (k >= int(path_.size()) || path_[k] < 0) return nullptr;
        owner = owner->items[path_[k]].get();
    }
    return owner;
}

// Only for levels that are open, since the owner is used without a null test.
Rect MenuController::levelBox(int level) const {
    const MenuItem* owner = levelOwner(level);
    Rect box = boxSize(*owner);
    if (level == 0) {
        box.row = barRow_ + 1;
        box.col = barCol_ + bar_->itemColumn(top_) - 1;
    } else {
        const Rect parent = levelBox(level - 1);
        // The child's border starts one row above the parent's highlighted item, so its first item
        // is level with that one.
        box.row = parent.row + visibleRow(*levelOwner(level - 1), path_[level - 1]);
        box.col = parent.right() - 1;
        // No room on the right: goes to the left of the parent, sharing a border column as it does
        // on the right.
        if (box.right() > CellGrid::kCols) box.col = parent.col - box.width + 1;
    }
    // The inner max keeps the range valid for a box wider than the grid, which then starts at
    // column 0.
    box.col = std::clamp(box.col, 0, std::max(0, CellGrid::kCols - box.width));
    return box;
}

void MenuController::moveTop(int delta) {
    const int n = int(bar_->items.size());
    // The last step comes back to the current item, so a lone enabled item is opened afresh; with
    // none enabled nothing changes.
    for (int k = 1; k <= n; ++k) {
        const int i = ((top_ + delta * k) % n + n) % n;
        if (bar_->items[i]->visible && bar_->items[i]->enabled) {
            openTop(i);
            return;
        }
    }
}

void MenuController::moveHighlight(int delta) {
    if (path_.empty()) return;
    const MenuItem* owner = levelOwner(depth() - 1);
    // With no highlight, Down starts at 0 and Up at -1, which firstSelectable wraps to the last
    // item.
    const int from = path_.back() < 0 ? (delta > 0 ? 0 : -1) : path_.back() + delta;
    path_.back() = firstSelectable(*owner, from, delta);
}

// Acts on `index` in the deepest box, so path_ must not be empty. The result is true in each case
// and means the input was taken; only `chosen` tells whether an item was picked.
bool MenuController::choose(int index, MenuItem*& chosen) {
    if (index < 0) return true;
    const MenuItem* owner = levelOwner(depth() - 1);
    MenuItem& item = *owner->items[index];
    if (!item.selectable()) return true;
    // Set before the push, because the new box finds its owner through this entry.
    path_.back() = index;
    if (item.hasSubmenu()) {
        path_.push_back(firstSelectable(item, 0, 1));
        return true;
    }
    chosen = &item;
    close();
    return true;
}

bool MenuController::handleKey(const KeyEvent& k, MenuItem*& chosen) {
    chosen = nullptr;
    if (!isOpen()) return false;
    // Alt with a letter goes to the bar whatever boxes are open, so it is handled before the plain
    // letters, which search the deepest box.
    if (k.key == Key::Char && (k.shift & shift::Alt)) {
        const int i = bar_->itemWithAccessKey(static_cast<char>(k.ch));
        if (i >= 0 && bar_->items[i]->enabled) {
            if (bar_->items[i]->hasSubmenu()) {
                openTop(i);
            } else {
                // Must be read before close, which resets bar_ and top_.
                chosen = bar_->items[i].get();
                close();
            }
        }
        return true;
    }
    switch (k.key) {
        case Key::Escape:
            if (depth() > 1) path_.pop_back();
            else close();
            return true;
        case Key::F10:
            close();
            return true;
        case Key::Left:
            if (depth() > 1) path_.pop_back();
            else moveTop(-1);
            return true;
        case Key::Right: {
            // Right opens the highlighted item's submenu if it has one, otherwise it goes to the
            // next top item.
            const MenuItem* owner = depth() ? levelOwner(depth() - 1) : nullptr;
            if (owner && path_.back() >= 0 && owner->items[path_.back()]->hasSubmenu())
                return choose(path_.back(), chosen);
            moveTop(+1);
            return true;
        }
        case Key::Up: moveHighlight(-1); return true;
        case Key::Down: moveHighlight(+1); return true;
        case Key::Enter:
            if (depth() == 0) {
                chosen = bar_->items[top_].get();
                close();
                return true;
            }
            return choose(path_.back(), chosen);
        case Key::Char: {
            if (depth() == 0) return true;
            const char letter = static_cast<char>(std::tolower(static_cast<int>(k.ch & 0x7F)));
            const MenuItem* owner = levelOwner(depth() - 1);
            for (int i = 0; i < int(owner->items.size()); ++i)
                if (owner->items[i]->selectable() && accessLetter(owner->items[i]->caption) == letter)
                    return choose(i, chosen);
            return true;
        }
        default: return true;
    }
}

bool MenuController::handleMouse(const MouseEvent& m, MenuItem*& chosen) {
    chosen = nullptr;
    if (!isOpen()) return false;
    if (m.action != MouseAction::Press) return true;
    // Deepest first, as later boxes are drawn over earlier ones and share a border column with
    // them.
    for (int level = depth() - 1; level >= 0; --level) {
        const Rect box = levelBox(level);
        if (!box.contains({m.row, m.col})) continue;
        while (depth() > level + 1) path_.pop_back();
        // Deeper boxes are closed by now, as choose works on the last level. The top border gives
        // row -1 and the bottom one a row past the items, and both find nothing.
        const int i = itemAtRow(*levelOwner(level), m.row - box.row - 1);
        // A press on a border, separator or disabled item is taken and leaves the menu open.
        if (i >= 0 && m.col > box.col && m.col < box.right() - 1) choose(i, chosen);
        return true;
    }
    if (m.row == barRow_) {
        const int i = bar_->itemAt(m.col - barCol_);
        if (i >= 0) {
            if (i == top_) close();
            else if (bar_->items[i]->enabled) {
                if (bar_->items[i]->hasSubmenu()) openTop(i);
                else {
                    chosen = bar_->items[i].get();
                    close();
                }
            }
            return true;
        }
    }
    // A press outside closes the menus but is reported as not taken, so the caller can still use
    // it.
    close();
    return false;
}

void MenuController::draw(CellGrid& grid, const ColourScheme& s) const {
    if (!isOpen()) return;
    const Colour bg = s[SchemeEntry::MenuBackground], fg = s[SchemeEntry::MenuText];
    for (int level = 0; level < depth(); ++level) {
        const MenuItem& owner = *levelOwner(level);
        const Rect box = levelBox(level);
        // levelBox gives places in the grid, so the painter covers all of it.
        Painter p(grid, grid.bounds());
        p.fill(box, U' ', fg, bg);
        p.box(box, fg, bg);
        // shadow
        for (int r = box.row + 1; r <= box.bottom(); ++r)
            p.recolour(r, box.right(), s[SchemeEntry::Shadow], vga::Black);
        // Both strips start one cell in from the box's corner, which makes the shadow fall down
        // and to the right.
        for (int c = box.col + 1; c <= box.right(); ++c)
            p.recolour(box.bottom(), c, s[SchemeEntry::Shadow], vga::Black);
        int row = box.row + 1;
        for (int i = 0; i < int(owner.items.size()); ++i) {
            const MenuItem& item = *owner.items[i];
            if (!item.visible) continue;
            if (item.isSeparator()) {
                // The end pieces replace the border cells so that the line joins the frame.
                p.put(row, box.col, U'├', fg, bg);
                for (int c = box.col + 1; c < box.right() - 1; ++c) p.put(row, c, U'─', fg, bg);
                p.put(row, box.right() - 1, U'┤', fg, bg);
            } else {
                const bool hi = highlighted(level) == i;
                const Colour ibg = hi ? s[SchemeEntry::HighlightBackground] : bg;
                const Colour ifg = !item.enabled ? s[SchemeEntry::DisabledText]
                                   : hi          ? s[SchemeEntry::HighlightText]
                                                 : fg;
                p.fill({row, box.col + 1, 1, box.width - 2}, U' ', ifg, ibg);
                p.caption(row, box.col + 2, item.caption, ifg, ibg,
                          item.enabled ? s[SchemeEntry::AccessKey] : ifg);
                // Stands in the extra columns from boxSize, with a blank between it and the widest
                // caption.
                if (item.hasSubmenu()) p.put(row, box.right() - 3, U'►', ifg, ibg);
            }
            // Hidden items skip this, which keeps the rows in step with itemAtRow.
            ++row;
        }
    }
}

}  // namespace velkaro::ui
