// The drop-downs of the main window's menu bar open under their titles: the
// box's left border stands on the first cell of the highlighted title, by
// keyboard and by mouse alike.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/app_harness.hpp"

namespace velkaro::mainwin {
namespace {

using testsupport::AppHarness;

struct Bar {
    int row;
    int firstHighlighted = -1;  // columns of the highlighted title
    int lastHighlighted = -1;
};

Bar highlightedTitle(const ui::CellGrid& g, const ui::Form& main) {
    Bar b{main.bounds.row + 1};
    const ui::Colour hi = ui::vga::LightGrey;  // the scheme the program sets
    for (int col = main.bounds.col + 1; col < main.bounds.right() - 1; ++col) {
        if (g.at(b.row, col).bg != hi) continue;
        if (b.firstHighlighted < 0) b.firstHighlighted = col;
        b.lastHighlighted = col;
    }
    return b;
}

TEST(MenuAlignment, EachDropDownOpensUnderItsHighlightedTitle) {
    struct Case {
        char letter;
        const char* title;
        const char* firstItem;
    };
    const std::vector<Case> cases = {
        {'f', " File ", "Open..."},
        {'w', " Weapons ", "Choose Weapons to Install..."},
        {'o', " Options ", "Unlimited Laser Power"},
    };
    for (const bool byMouse : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.title) + (byMouse ? " by mouse" : " by keyboard"));
            AppHarness h;
            h.makeOverlay("XW.OVL", "1.2");
            h.open("xw.ovl");
            const ui::Form& main = *h.a().ship.form;
            const int barRow = main.bounds.row + 1;
            if (byMouse) {
                const std::string name = std::string(c.title).substr(1, 3);
                const int col = h.render().find(barRow, name);
                ASSERT_GE(col, 0);
                h.backend.click(barRow, col + 1);
            } else {
                h.backend.alt(c.letter);
            }
            h.run();
            ASSERT_TRUE(h.desktop.menus().isOpen());
            const ui::CellGrid& g = h.render();
            const Bar bar = highlightedTitle(g, main);
            ASSERT_GE(bar.firstHighlighted, 0);
            EXPECT_EQ(g.textAt(barRow, bar.firstHighlighted,
                               bar.lastHighlighted - bar.firstHighlighted + 1),
                      c.title);
            // The box: its top-left corner, its side and its first item.
            EXPECT_EQ(g.at(barRow + 1, bar.firstHighlighted).ch, U'┌');
            EXPECT_EQ(g.at(barRow + 2, bar.firstHighlighted).ch, U'│');
            EXPECT_EQ(g.find(barRow + 2, c.firstItem), bar.firstHighlighted + 2);
        }
    }
}

}  // namespace
}  // namespace velkaro::mainwin
