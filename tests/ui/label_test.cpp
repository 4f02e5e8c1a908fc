// Labels: captions that fit are shown as they are; longer ones are cut at
// the label's edge, ending in an ellipsis where the label asks for one.
#include "ui/label.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/form_harness.hpp"

namespace velkaro::ui {
namespace {

using testing::FormHarness;

TEST(Label, ACaptionCutShortEndsInAnEllipsis) {
    struct Case {
        const char* name;
        std::string caption;
        int width;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"fits exactly", "XWING.OVL", 9, "XWING.OVL"},
        {"shorter", "XW.OVL", 9, "XW.OVL   "},
        {"one byte too long", "XWING1.OVL", 9, "XWING1.O\u2026"},
        {"much too long", "A_VERY_LONG_LINUX_NAME.OVL", 14, "A_VERY_LONG_L\u2026"},
        {"only blanks past the edge", " OFF  ", 4, " OFF"},
        {"blank then text past the edge", " ON  X", 4, " ON\u2026"},
        {"one cell", "AB", 1, "\u2026"},
        {"empty", "", 3, "   "},
    };
    for (const Case& c : cases) {
        FormHarness h;
        Label& l = h.form.add<Label>("lb", Rect{1, 1, 1, c.width}, c.caption);
        l.setEllipsis(true);
        EXPECT_EQ(h.row(l, 0), c.shown) << c.name;
        // Nothing spills past the label.
        EXPECT_EQ(h.grid.at(h.form.screenBounds(l).row, h.form.screenBounds(l).right()).ch, U' ')
            << c.name;
    }
}

TEST(Label, TheEllipsisTakesTheLabelsColours) {
    FormHarness h;
    Label& l = h.form.add<Label>("lb", Rect{1, 1, 1, 5}, "LONGNAME", vga::Red);
    l.setBackColour(vga::Cyan);
    l.setEllipsis(true);
    h.draw();
    const Cell& last = h.cell(l, 0, 4);
    EXPECT_EQ(last.ch, kEllipsis);
    EXPECT_EQ(last.fg, vga::Red);
    EXPECT_EQ(last.bg, vga::Cyan);
}

TEST(Label, WithoutTheEllipsisACaptionIsCutPlainly) {
    // Layouts that show " X" of " X Axis" rely on this.
    FormHarness h;
    Label& l = h.form.add<Label>("lb", Rect{1, 1, 1, 3}, " X Axis");
    EXPECT_EQ(h.row(l, 0), " X ");
}

}  // namespace
}  // namespace velkaro::ui
