#pragma once
// Menu bar, items nested up to three levels, and the keyboard/mouse logic of
// open menus.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/event.hpp"
#include "ui/painter.hpp"
#include "ui/theme.hpp"

namespace velkaro::ui {

struct MenuItem {
    MenuItem(std::string itemName, std::string itemCaption)
        : name(std::move(itemName)), caption(std::move(itemCaption)) {}

    std::string name;
    std::string caption;  // "&" before the access letter; "-" is a separator
    bool enabled = true;
    bool visible = true;
    std::function<void()> click;
    std::vector<std::unique_ptr<MenuItem>> items;

    MenuItem& add(std::string itemName, std::string itemCaption,
                  std::function<void()> onClick = {});
    MenuItem& separator(std::string itemName);
    bool isSeparator() const { return caption == "-"; }
    bool hasSubmenu() const { return !items.empty(); }
    // Can be highlighted and chosen.
    bool selectable() const { return visible && enabled && !isSeparator(); }
    MenuItem* find(std::string_view itemName);
};

class MenuBar {
public:
    std::vector<std::unique_ptr<MenuItem>> items;

    MenuItem& add(std::string itemName, std::string itemCaption,
                  std::function<void()> onClick = {});
    MenuItem* find(std::string_view itemName);
    MenuItem& get(std::string_view itemName);

    // Column of item i on the bar, relative to the bar's start.
    int itemColumn(int i) const;
    int itemAt(int col) const;  // -1 if none
    int itemWithAccessKey(char letter) const;  // -1 if none
    void draw(Painter& p, int width, const ColourScheme& s, int highlighted) const;
};

// The state of the open menus of one bar: which top item is open and which
// item is highlighted at each drop-down level.
class MenuController {
public:
    bool isOpen() const { return bar_ != nullptr; }
    // `barRow`/`barCol`: screen cell where the bar starts.
    void open(MenuBar& bar, int barRow, int barCol, int topIndex);
    void close();
    int openTopIndex() const { return top_; }
    MenuBar* bar() const { return bar_; }

    // Handles a key while open. A chosen command item closes the menus and is
    // returned through `chosen`.
    bool handleKey(const KeyEvent& k, MenuItem*& chosen);
    // A press while open; returns false when it fell outside the menus (they
    // are closed then and the press goes on to whatever is below).
    bool handleMouse(const MouseEvent& m, MenuItem*& chosen);
    void draw(CellGrid& grid, const ColourScheme& s) const;

    // The items of drop-down level `level` (0 = the top item's drop-down).
    const MenuItem* levelOwner(int level) const;
    int highlighted(int level) const { return level < int(path_.size()) ? path_[level] : -1; }
    int depth() const { return int(path_.size()); }

private:
    Rect levelBox(int level) const;
    void moveTop(int delta);
    void openTop(int index);
    void moveHighlight(int delta);
    // Runs or opens item `index` of the deepest level.
    bool choose(int index, MenuItem*& chosen);

    MenuBar* bar_ = nullptr;
    int barRow_ = 0;
    int barCol_ = 0;
    int top_ = -1;
    std::vector<int> path_;  // highlighted index per open drop-down level
};

}  // namespace velkaro::ui
