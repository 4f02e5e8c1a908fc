#pragma once
// The help window (F1): the keys, the steps of the number boxes, what undo
// and redo take back, unsaved changes and the command line, in a list that
// scrolls; Enter or Esc closes it.

#include <string>
#include <string_view>
#include <vector>

#include "ui/command_button.hpp"
#include "ui/desktop.hpp"
#include "ui/list_box.hpp"

namespace velkaro::mainwin {

struct HelpWindow {
    ui::Form* form = nullptr;
    ui::ListBox* text = nullptr;
    ui::CommandButton* ok = nullptr;
};

// A key and what it does, as the help and the README's table list them.
struct KeyHelp {
    std::string_view keys;
    std::string_view does;
};
extern const std::vector<KeyHelp> kKeyHelp;

// The help's lines, none wider than `width`.
std::vector<std::string> helpLines(int width);

HelpWindow buildHelpWindow(ui::Desktop& desktop);
// Shows it on top, scrolled to its start.
void showHelp(HelpWindow& w, ui::Desktop& desktop);

}  // namespace velkaro::mainwin
