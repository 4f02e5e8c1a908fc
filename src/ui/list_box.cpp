/*
 * Only the constructor needs a body here; ListControl does the rest.
 */
#include "ui/list_box.hpp"

namespace velkaro::ui {

ListBox::ListBox(std::string name, Rect b) : ListControl(std::move(name), b) {}

}  // namespace velkaro::ui
