// The open file's name and its version on the main window after loading:
// every version label whole, a name too long for its label cut with an
// ellipsis.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/app_harness.hpp"

namespace velkaro::mainwin {
namespace {

using testsupport::AppHarness;

std::string shown(AppHarness& h, const ui::Label& l) {
    const ui::CellGrid& g = h.render();
    const ui::Rect r = h.a().ship.form->screenBounds(l);
    return g.textAt(r.row, r.col, r.width);
}

TEST(FileLabels, NameAndVersionAsShown) {
    struct Case {
        const char* file;
        const char* code;
        std::string name;
        std::string version;
    };
    const std::vector<Case> cases = {
        {"XWING.OVL", "1.0", "XWING.OVL", "V1.0 (Original)"},
        {"XWING.OVL", "1.1a", "XWING.OVL", "V1.1a (Imp Pursuit w/fix)"},
        {"FOURTEEN_C.OVL", "1.2", "FOURTEEN_C.OVL", "V1.2 (B-Wing)"},
        {"fifteen_cha.ovl", "1.1", "FIFTEEN_CHA.O\u2026", "V1.1 (Imp Pursuit)"},
        {"a long linux name.ovl", "1.2", "A LONG LINUX \u2026", "V1.2 (B-Wing)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        AppHarness h;
        h.makeOverlay(c.file, c.code);
        h.open(c.file);
        ASSERT_TRUE(h.a().state.fileLoaded());
        const std::string name = shown(h, *h.a().ship.openFileLabel);
        EXPECT_EQ(name.substr(0, name.find_last_not_of(' ') + 1), c.name);
        const std::string version = shown(h, *h.a().ship.versionLabel);
        EXPECT_EQ(version.substr(0, version.find_last_not_of(' ') + 1), c.version);
        // The caption itself is the whole name.
        EXPECT_EQ(h.a().ship.openFileLabel->caption().size(), std::string(c.file).size());
    }
}

TEST(FileLabels, TheVersionLabelStaysInsideTheWindow) {
    AppHarness h;
    const ui::Form& f = *h.a().ship.form;
    const ui::Rect label = f.screenBounds(*h.a().ship.versionLabel);
    EXPECT_LE(label.right(), f.clientArea().right());
    EXPECT_GE(label.width, static_cast<int>(std::string("V1.1a (Imp Pursuit w/fix)").size()));
}

}  // namespace
}  // namespace velkaro::mainwin
