// F1: the help window, what it says, and how it opens, scrolls and closes.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "cli/command_names.hpp"
#include "support/app_harness.hpp"
#include "weapons/weapons_handlers.hpp"

namespace velkaro::mainwin {
namespace {

using testsupport::AppHarness;
using ui::Key;

// Turns wrapped, padded lines into one searchable string, so a phrase is found even where a line
// break splits it. Runs of spaces become one: "Up,  Down" and "  step" give "Up, Down step " with
// one space at the end.
std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) {
        for (char c : line) {
            // The look back at the end of the result also drops indentation, since the previous
            // line has already left a space there.
            if (c == ' ' && (all.empty() || all.back() == ' ')) continue;
            all += c;
        }
        if (!all.empty() && all.back() != ' ') all += ' ';
    }
    return all;
}

TEST(Help, ListsTheKeysOfTheReadmesTable) {
    std::ifstream readme(VELKARO_README);
    ASSERT_TRUE(readme) << VELKARO_README;
    std::vector<KeyHelp> table;
    std::vector<std::string> cells;
    bool inKeys = false;
    for (std::string line; std::getline(readme, line);) {
        // Rows count from the Keys heading up to the next second-level heading, so other tables in
        // the readme are not read.
        if (line == "## Keys") inKeys = true;
        else if (inKeys && line.rfind("## ", 0) == 0) break;
        // A separator row written |---|---| has no space after its first bar, so the prefix test
        // skips it.
        if (!inKeys || line.rfind("| ", 0) != 0 || line == "| Key | Does |") continue;
        const std::size_t split = line.find(" | ");
        cells.push_back(line.substr(2, split - 2));
        // Five characters go besides the split: three for the " | " between the cells and two for
        // the closing " |". For "| F1 | Help |", 13 long with split 4, this takes 4 characters
        // from position 7, "Help".
        cells.push_back(line.substr(split + 3, line.size() - split - 5));
    }
    // Equal counts catch a row missing on either side and keep the indexes below in range.
    ASSERT_EQ(cells.size(), 2 * kKeyHelp.size());
    const std::string help = joined(helpLines(69));
    for (std::size_t i = 0; i < kKeyHelp.size(); ++i) {
        EXPECT_EQ(cells[2 * i], kKeyHelp[i].keys);
        EXPECT_EQ(cells[2 * i + 1], kKeyHelp[i].does);
        const std::string row = std::string(kKeyHelp[i].keys) + " " + std::string(kKeyHelp[i].does);
        // The row goes through the same joining as the help text, so both have the same spacing.
        EXPECT_NE(help.find(joined({row})), std::string::npos) << row;
    }
}

TEST(Help, SaysTheStepsUndoAndTheCommandLine) {
    const std::vector<std::string> lines = helpLines(69);
    for (const std::string& line : lines) EXPECT_LE(line.size(), 69u) << line;
    const std::string help = joined(lines);
    // The space after 10 and after 100 matters: without it "step by 10" would also be found in
    // "step by 100" or "step by 1000".
    for (const char* part :
         {"Up, Down step by 1", "Shift+Up, Shift+Down step by 10 ",
          "Ctrl+Up, Ctrl+Down step by 100 ", "Shift+Ctrl+Up, Shift+Ctrl+Down step by 1000",
          "0 to 32000", "0 to 255", "Alt+Backspace takes back the last change",
          "One change is:", "stored first, as a change of its own", "velkaro FILE"})
        EXPECT_NE(help.find(part), std::string::npos) << part;
    // Taking the names from the command line's own table makes a command added there fail here
    // until the help mentions it.
    for (std::string_view name : cli::kCommandNames)
        EXPECT_NE(help.find("velkaro " + std::string(name)), std::string::npos) << name;
}

TEST(Help, F1OpensItOverAnyWindowAndEnterOrEscapeCloses) {
    AppHarness h;
    h.makeOverlay("XW.OVL", "1.2");
    h.open("xw.ovl");
    Program& a = h.a();
    for (Key close : {Key::Enter, Key::Escape}) {
        for (bool overDialog : {false, true}) {
            SCOPED_TRACE(std::string(close == Key::Enter ? "Enter" : "Escape") +
                         (overDialog ? ", over the rack dialog" : ""));
            if (overDialog) weapons::openRackDialog(a.weaponsView);
            ui::Form* before = h.desktop.activeForm();
            h.backend.key(Key::F1).key(Key::Down).key(Key::Down);
            h.run();
            ASSERT_EQ(h.desktop.activeForm(), a.help.form);
            EXPECT_GE(h.rowOf("Velkaro Help"), 0);
            EXPECT_EQ(a.help.form->focused(), a.help.text);
            EXPECT_EQ(a.help.text->topIndex(), 2) << "the keys scroll the text";
            EXPECT_EQ(a.help.text->selectedIndex(), -1);
            // End moves the text away from its start before closing, which gives the check for
            // topIndex 0 after reopening something to prove.
            h.backend.key(Key::End).key(close);
            h.run();
            EXPECT_FALSE(h.desktop.isShown(*a.help.form));
            EXPECT_EQ(h.desktop.activeForm(), before);
            // Shown again from its start.
            h.backend.key(Key::F1);
            h.run();
            EXPECT_EQ(a.help.text->topIndex(), 0);
            h.backend.key(Key::Escape);
            h.run();
            // The harness is shared by all four rounds, so the rack dialog must be gone before the
            // next one.
            if (overDialog) weapons::cancelRackDialog(a.weaponsView);
        }
    }
}

TEST(Help, TheHintLineNamesF1WhereItFits) {
    AppHarness h;
    h.makeOverlay("XW.OVL", "1.2");
    h.open("xw.ovl");
    auto hints = [&h] {
        const std::string text = h.render().text();
        // The hints are the last screen line, the text after the final line break.
        return text.substr(text.rfind('\n') + 1);
    };
    EXPECT_EQ(hints().rfind(" F1 Help  F10 Menu", 0), 0u) << hints();
    h.backend.alt('o').type("l").type("n");  // a change: Undo named
    h.run();
    EXPECT_EQ(hints().rfind(" F1 Help ", 0), 0u) << hints();
    EXPECT_NE(hints().find("Alt+Backspace Undo"), std::string::npos);
    // A second change followed by one undo leaves the first change to undo and the second to redo,
    // so both hints compete for the line.
    h.backend.alt('o').type("p").type("n").key(Key::Backspace, ui::shift::Alt);
    h.run();  // Undo and Redo both: no room for F1
    EXPECT_EQ(hints().find("F1 Help"), std::string::npos) << hints();
    EXPECT_NE(hints().find("Ctrl+Y Redo"), std::string::npos);
}

}  // namespace
}  // namespace velkaro::mainwin
