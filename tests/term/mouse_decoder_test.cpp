// Mouse reports over time: where the press of a press and release that
// arrive together is lost, the decoder puts it back, and the reports of one
// read come at one time, so such taps click and double-click lists and place
// the caret in text boxes like slow clicks do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/desktop.hpp"
#include "ui/headless_backend.hpp"
#include "ui/list_box.hpp"
#include "ui/term/input_decoder.hpp"
#include "ui/text_box.hpp"

namespace velkaro::ui::term {
namespace {

const Rect kDesktop{2, 10, 25, 80};  // centred in a 100x29 terminal

struct Report {
    enum Kind { Press, Release, Click, Wheel };
    Kind kind;
    int row;  // terminal cell
    int col;
    std::int64_t timeMs = 0;

    MouseReport report() const {
        MouseReport r;
        r.row = row;
        r.col = col;
        r.pressed = kind == Press;
        r.released = kind == Release;
        r.clicked = kind == Click;
        r.wheelDown = kind == Wheel;
        return r;
    }
};

std::string describe(const std::vector<InputEvent>& events) {
    std::string s;
    for (const InputEvent& e : events) {
        static const char* const names[] = {"press", "release", "wheel-up", "wheel-down"};
        if (!s.empty()) s += ", ";
        s += names[static_cast<int>(e.mouse.action)];
        s += " " + std::to_string(e.mouse.row) + "," + std::to_string(e.mouse.col);
        s += " @" + std::to_string(e.mouse.timeMs);
    }
    return s;
}

std::vector<InputEvent> decodeAll(const std::vector<Report>& reports) {
    MouseDecoder decoder;
    std::vector<InputEvent> out;
    for (const Report& r : reports)
        for (const InputEvent& e : decoder.decode(r.report(), kDesktop, r.timeMs)) out.push_back(e);
    return out;
}

TEST(MouseDecoder, AReleaseWithoutItsPressStandsForBoth) {
    using R = Report;
    struct Case {
        const char* name;
        std::vector<Report> reports;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"lone release", {{R::Release, 5, 20, 7}}, "press 3,10 @7, release 3,10 @7"},
        {"press then release",
         {{R::Press, 5, 20, 7}, {R::Release, 6, 22, 9}},
         "press 3,10 @7, release 4,12 @9"},
        {"click in one report", {{R::Click, 5, 20, 7}}, "press 3,10 @7, release 3,10 @7"},
        {"two lone releases",
         {{R::Release, 5, 20, 7}, {R::Release, 5, 20, 90}},
         "press 3,10 @7, release 3,10 @7, press 3,10 @90, release 3,10 @90"},
        {"slow click, then a tap",
         {{R::Press, 5, 20, 1}, {R::Release, 5, 20, 2}, {R::Release, 7, 30, 3}},
         "press 3,10 @1, release 3,10 @2, press 5,20 @3, release 5,20 @3"},
        {"wheel, then a tap",
         {{R::Wheel, 5, 20, 1}, {R::Release, 5, 20, 2}},
         "wheel-down 3,10 @1, press 3,10 @2, release 3,10 @2"},
        {"drag out of the desktop",
         {{R::Press, 5, 20, 1}, {R::Release, 0, 99, 2}},
         "press 3,10 @1, release 0,79 @2"},
        {"lone release outside", {{R::Release, 0, 99, 2}}, ""},
        {"press and release outside", {{R::Press, 1, 5, 1}, {R::Release, 1, 5, 2}}, ""},
        {"top-left and bottom-right cells",
         {{R::Release, 2, 10, 1}, {R::Release, 26, 89, 2}},
         "press 0,0 @1, release 0,0 @1, press 24,79 @2, release 24,79 @2"},
    };
    for (const Case& c : cases) EXPECT_EQ(describe(decodeAll(c.reports)), c.expected) << c.name;
}

// The decoded events of taps fed to a desktop with a list and a text box.
struct TapFixture : ::testing::Test {
    HeadlessBackend backend;
    Desktop desktop{backend};
    Form& form = desktop.addForm(std::make_unique<Form>("F", "F", Rect{0, 0, 20, 60}));
    ListBox& list = form.add<ListBox>("list", Rect{0, 0, 8, 20});
    TextBox& box = form.add<TextBox>("box", Rect{0, 30, 3, 20}, "1600");
    std::string log;
    MouseDecoder decoder;

    TapFixture() {
        for (const char* s : {"X-Wing", "Y-Wing", "A-Wing"}) list.addItem(s);
        list.events.click = [this] { log += "C" + std::to_string(list.selectedIndex()); };
        list.events.dblClick = [this] { log += "D" + std::to_string(list.selectedIndex()); };
        desktop.show(form);
        form.setFocus(box);
    }
    // A tap on desktop cell (row, col): curses reports only its release.
    void tap(int row, int col, std::int64_t timeMs) {
        Report r{Report::Release, row + kDesktop.row, col + kDesktop.col, timeMs};
        for (const InputEvent& e : decoder.decode(r.report(), kDesktop, timeMs))
            desktop.dispatch(e);
    }
    // Reports of one read at desktop cell (row, col), oldest first.
    void burst(const std::vector<Report::Kind>& kinds, int row, int col, std::int64_t timeMs) {
        std::vector<MouseReport> reports;
        for (Report::Kind k : kinds)
            reports.push_back(Report{k, row + kDesktop.row, col + kDesktop.col, timeMs}.report());
        for (const InputEvent& e : decoder.decode(reports, kDesktop, timeMs)) desktop.dispatch(e);
    }
    // Cell of list item `i` (the form's client area starts at row 1, column 1).
    int itemRow(int i) const { return 2 + i; }
};

TEST_F(TapFixture, TapsClickAndDoubleClickListItems) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, std::int64_t>> taps;  // item, time
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"one tap", {{1, 1000}}, "C1"},
        {"two quick taps on one item", {{1, 1000}, {1, 1200}}, "C1D1"},
        {"two slow taps", {{1, 1000}, {1, 2000}}, "C1C1"},
        {"quick taps on two items", {{0, 1000}, {2, 1100}}, "C0C2"},
        {"three quick taps", {{2, 1000}, {2, 1100}, {2, 1200}}, "C2D2C2"},
    };
    std::int64_t base = 0;
    for (const Case& c : cases) {
        log.clear();
        list.setSelectedIndex(-1);
        base += 100000;
        for (const auto& [item, t] : c.taps) tap(itemRow(item), 4, base + t);
        EXPECT_EQ(log, c.expected) << c.name;
    }
}

// A double click whose reports come in one read double-clicks, as two clicks
// 10 ms apart do.
TEST_F(TapFixture, ADoubleClickInOneBurstDoubleClicks) {
    using R = Report;
    struct Case {
        const char* name;
        std::vector<R::Kind> kinds;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"press release press release", {R::Press, R::Release, R::Press, R::Release}, "C1D1"},
        {"two releases", {R::Release, R::Release}, "C1D1"},
        {"two clicks", {R::Click, R::Click}, "C1D1"},
        {"one click", {R::Press, R::Release}, "C1"},
        {"three clicks", {R::Click, R::Click, R::Click}, "C1D1C1"},
    };
    std::int64_t base = 0;
    for (const Case& c : cases) {
        log.clear();
        list.setSelectedIndex(-1);
        base += 100000;
        burst(c.kinds, itemRow(1), 4, base);
        EXPECT_EQ(log, c.expected) << c.name;
    }
    // The same as two reads 10 ms apart.
    log.clear();
    list.setSelectedIndex(-1);
    burst({R::Press, R::Release}, itemRow(1), 4, base + 100000);
    burst({R::Press, R::Release}, itemRow(1), 4, base + 100010);
    EXPECT_EQ(log, "C1D1");
}

TEST_F(TapFixture, ATapOnATextBoxFocusesItAndPlacesTheCaret) {
    tap(itemRow(0), 4, 1000);
    ASSERT_EQ(form.focused(), &list);
    // The box's text starts at column 1 + 30 + 1; the tap lands after "16".
    tap(2, 34, 5000);
    EXPECT_EQ(form.focused(), &box);
    EXPECT_EQ(box.caret(), 2);
}

}  // namespace
}  // namespace velkaro::ui::term
