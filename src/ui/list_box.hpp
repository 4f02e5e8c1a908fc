#pragma once
// A list box: items the program adds and removes, one of them selected.

#include <string>

#include "ui/list_control.hpp"

namespace velkaro::ui {

class ListBox : public ListControl {
public:
    ListBox(std::string name, Rect bounds);

    // At `index`: 0 puts it at the top, -1 (or past the end) at the bottom.
    void addItem(std::string text, int index = -1) {
        markDirty();
        list_.insert(std::move(text), index);
    }
    // Out of range: nothing. Removing the selected item leaves none selected;
    // the list scrolls back so that its rows stay filled.
    void removeItem(int index) {
        markDirty();
        list_.remove(index);
        list_.setTop(list_.top(), visibleRows());
    }
    void setItem(int index, std::string text) {
        markDirty();
        list_.set(index, std::move(text));
    }
    void clear() {
        markDirty();
        list_.clear();
    }
};

}  // namespace velkaro::ui
