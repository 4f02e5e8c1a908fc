/*
 * Holds the help text and shows it in a scrolling list. The text is kept as sections, which
 * helpLines turns into plain lines by setting key names in a left column and wrapping the rest
 * beside or below them. buildHelpWindow does this once, for the width of its list, and leaves the
 * form hidden or shown as the desktop has it; showHelp then brings the same form up each time,
 * back at the first line.
 */
#include "mainwin/help_window.hpp"

#include <memory>

#include "ui/event.hpp"

namespace velkaro::mainwin {

using ui::Rect;

// The rows hold string_views, so their texts must outlive the table, as these string literals do.
// The first section of the help copies the table, so a key added here appears there too.
const std::vector<KeyHelp> kKeyHelp = {
    {"F1, Esc 1", "help: these keys, number steps, undo, the command line"},
    {"F10, Esc 0", "open the main window's menu bar"},
    {"Alt+letter", "the control with that access letter, or else the menu with it"},
    {"Tab, Shift+Tab", "next / previous control"},
    {"F6, Esc 6", "next window"},
    {"Enter, Esc", "the default / cancel button"},
    {"Ctrl+Q, Ctrl+C", "exit (asks first, and offers to save unsaved changes)"},
    {"Alt+Backspace, Ctrl+Y", "undo the last change to the file / redo it, from any window"},
    {"Space in a list", "open the item, as a double click does"},
    {"Alt+Down, F4", "open a drop-down list"},
    {"Shift/Ctrl+Up/Down in a number box", "step the value"},
    {"Shift+Left/Right/Home/End in a text box",
     "select; typing or Backspace replaces the selection"},
    {"Ctrl+A, Ctrl+U in a text box", "select the whole text / delete from the start to the caret"},
};

namespace {

// Sections: a heading, rows of a name and its text, then paragraphs.
struct Section {
    std::string_view heading;
    std::vector<KeyHelp> rows;
    std::vector<std::string_view> paragraphs;
};

// Built on the first call and kept. That call copies kKeyHelp, so it has to come after this file's
// globals are initialised; a call from another file's static initialiser could find the table
// still empty.
const std::vector<Section>& sections() {
    static const std::vector<Section> all = {
        {"Keys",
         kKeyHelp,
         {"Esc then a digit is a function key (Esc 1 to Esc 9 are F1 to F9, Esc 0 is F10), "
          "Esc then a letter is Alt and the letter. In menus, arrows move, Enter or the "
          "item's letter runs it, Esc closes one level."}},
        {"Number boxes",
         {{"Up, Down", "step by 1 (also with Alt)"},
          {"Shift+Up, Shift+Down", "step by 10"},
          {"Ctrl+Up, Ctrl+Down", "step by 100"},
          {"Shift+Ctrl+Up, Shift+Ctrl+Down", "step by 1000"}},
         {"Steps stop at the box's limits: 0 to 32000 for power, shields, hull and speed, "
          "0 to 255 for acceleration, roll and pitch, -32000 to 32000 for rack positions "
          "and 0 to 32000 for projectile counts."}},
        {"Undo and redo",
         {},
         {"Alt+Backspace takes back the last change to the file and shows the craft it "
          "changed; Ctrl+Y makes it again. One change is: a craft's boxes stored (when "
          "another craft is chosen, or before a save), an OK in the weapons or the rack "
          "dialog, the rack positions stored by Display, a transfer (with the store of the "
          "craft shown), an Options setting.",
          "Text typed into the main window and not yet stored is stored first, as a change "
          "of its own: the first undo takes the typing back, and a redo brings it again. A "
          "new change drops the changes undone. Saving keeps the history; opening a file "
          "starts a new one."}},
        {"Unsaved changes",
         {},
         {"While the file in memory, or text typed into the main window or an open weapons "
          "or rack dialog, differs from what the file holds, a \"*\" follows its name. "
          "Opening a file then asks whether to discard the changes, and Exit offers to save "
          "them first, taking what the open dialogs hold as their OKs would. Values edited in the "
          "pilot dialog and not yet written by OK are asked about before Exit, or a load of "
          "another pilot, lets them go. Ended from outside (a hang-up), the program keeps "
          "the file's unsaved changes, and its next load offers them back."}},
        {"Command line",
         {{"velkaro FILE", "the editor with FILE opened (an overlay or a pilot file)"},
          {"velkaro dump FILE", "everything in the file, as TOML (--json: JSON)"},
          {"velkaro diff A B", "what differs, one line a field (--patch: as a patch)"},
          {"velkaro apply FILE PATCH", "the patch written into FILE (--dry-run, --output NEW)"},
          {"velkaro schema", "every key a dump or a patch may hold"},
          {"velkaro craft", "the craft names a patch may use"},
          {"velkaro --help", "every option"}},
         {}},
    };
    return all;
}

// `text` broken at blanks into lines of `width`, each after `indent`.
void wrap(std::string_view text, std::size_t indent, std::size_t width,
          std::vector<std::string>& out, std::string first = {}) {
    // `first` is what already stands in the indent, such as a key name. The resize pads it with
    // blanks up to the text column, and would cut it if it were longer, so the caller passes
    // nothing longer than `indent`.
    std::string line = std::move(first);
    line.resize(indent, ' ');
    bool empty = true;
    while (!text.empty()) {
        // Without a further blank, find gives npos and the minimum takes the rest of the text as
        // the last word; the minimum two lines below likewise keeps the removal within the text.
        const std::size_t end = std::min(text.find(' '), text.size());
        const std::string_view word = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        // The 1 is the blank before the word. At width 69, a line of 60 still takes a word of 8
        // (60 + 1 + 8 = 69), while one of 9 starts a new line. The test of `empty` keeps a long
        // word from pushing out a line that holds only the indent; words are not split.
        if (!empty && line.size() + 1 + word.size() > width) {
            out.push_back(line);
            line.assign(indent, ' ');
            empty = true;
        }
        if (!empty) line += ' ';
        line += word;
        empty = false;
    }
    // The last line is not pushed inside the loop. An empty text still gives one line, holding
    // `first`.
    out.push_back(line);
}

}  // namespace

std::vector<std::string> helpLines(int width) {
    const auto w = static_cast<std::size_t>(width);
    constexpr std::size_t kKeyColumn = 26;
    std::vector<std::string> lines;
    for (const Section& s : sections()) {
        // A blank line goes between sections, not before the first.
        if (!lines.empty()) lines.emplace_back();
        lines.emplace_back(s.heading);
        for (const KeyHelp& row : s.rows) {
            std::string keys = "  " + std::string(row.keys);
            // A key too long for its column has its text on the next line.
            if (keys.size() + 2 > kKeyColumn) {
                // With the two leading blanks and two more as a gap, a key name of up to 22
                // characters shares its line with the text. "Alt+Backspace, Ctrl+Y" has 21 and
                // does; "Shift+Ctrl+Up, Shift+Ctrl+Down" has 30 and gets a line of its own.
                // Clearing `keys` then makes wrap fill the whole column with blanks, so the text
                // starts at the same place either way.
                lines.push_back(keys);
                keys.clear();
            }
            wrap(row.does, kKeyColumn, w, lines, keys);
        }
        for (std::string_view p : s.paragraphs) wrap(p, 2, w, lines);
    }
    return lines;
}

HelpWindow buildHelpWindow(ui::Desktop& desktop) {
    HelpWindow w;
    // The desktop takes over the form; HelpWindow only keeps plain pointers to it and its
    // controls.
    w.form =
        &desktop.addForm(std::make_unique<ui::Form>("Help", "Velkaro Help", Rect{1, 2, 23, 76}));
    ui::Form& f = *w.form;
    w.text = &f.add<ui::ListBox>("lbHelp", Rect{0, 1, 18, 72});
    w.text->tabIndex = 0;
    // Inside the border, beside the scroll bar.
    for (std::string& line : helpLines(w.text->bounds.width - 3)) w.text->addItem(std::move(line));
    w.ok = &f.add<ui::CommandButton>("cbHelpOK", Rect{18, 31, 3, 10}, "&OK");
    w.ok->tabIndex = 1;
    // One button has both roles, so Enter and Esc do the same.
    f.defaultButton = w.ok;
    f.cancelButton = w.ok;
    // A text to read: the keys scroll it, nothing is selected.
    ui::ListBox* text = w.text;
    // Captures the control's own pointer rather than `w`, a local that is returned by value. True
    // tells that the key was used here; other keys give false.
    text->events.keyDown = [text](int keyCode, int) {
        const int page = text->visibleRows();
        int top = text->topIndex();
        switch (keyCode) {
            case ui::keycode::Up: --top; break;
            case ui::keycode::Down: ++top; break;
            case ui::keycode::PageUp: top -= page; break;
            case ui::keycode::PageDown: top += page; break;
            case ui::keycode::Home: top = 0; break;
            case ui::keycode::End: top = text->itemCount(); break;
            default: return false;
        }
        text->setTopIndex(std::max(top, 0));
        return true;
    };
    ui::Form* form = w.form;
    // Hiding keeps the form and its lines for the next showHelp.
    w.ok->events.click = [form, &desktop] { desktop.hide(*form); };
    return w;
}

void showHelp(HelpWindow& w, ui::Desktop& desktop) {
    // The form remembers where it was scrolled to when it was last closed, so it is put back to
    // the top.
    w.text->setTopIndex(0);
    desktop.show(*w.form);
    // The scrolling keys are handled by the list, so it takes the focus even if OK had it when the
    // window was closed.
    w.form->setFocus(*w.text);
}

}  // namespace velkaro::mainwin
