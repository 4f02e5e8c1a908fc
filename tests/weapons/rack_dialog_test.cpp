// The weapon rack coordinates dialog: opening, the zoom list, arrow stepping,
// OK, Cancel, and Display's commit and return.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "weapons/rack_display.hpp"
#include "weapons/weapons_fixture.hpp"

namespace velkaro::weapons {
namespace {

using testing::LoadedApp;
using ui::Key;
namespace shift = ui::shift;

// Checks how the dialog's boxes, four for each of twelve racks, are filled from a craft's racks,
// stepped with the arrow keys and stored again. Tests open it from the menu or with open(), change
// texts, and then leave through OK, Cancel or Display. These differ in what they store: OK writes
// all four values of a rack, Display writes the coordinates without the count, and Cancel writes
// nothing and empties the boxes. Rounding and range limits apply to the stored numbers, while the
// typed texts stay as they are.
struct Racks : LoadedApp {
    RackDialog& d() { return a().weapon1; }
    RackBoxes& boxes(int rack) { return d().racks[static_cast<std::size_t>(rack)]; }
    void open() { openRackDialog(a().weaponsView); }
    std::vector<std::string> zoomItems() {
        std::vector<std::string> out;
        for (int i = 0; i < d().coZoom->itemCount(); ++i) out.push_back(d().coZoom->item(i));
        return out;
    }
    // Focuses a box and presses a key on it through the desktop.
    void press(ui::TextBox& box, Key k, int shiftState = shift::None) {
        // Focus comes first because the desktop sends the key to the focused box.
        d().form->setFocus(box);
        h.backend.key(k, shiftState);
        h.run();
    }
};

TEST_F(Racks, MenuItemFillsTheBoxesFromTheCurrentCraft) {
    racks()[0] = {-120, 0, 35, 4};
    // The coordinates use both ends of the signed 16-bit range, to show that loading does not cut
    // them to the stepping limits of 32000.
    racks()[11] = {32767, -32768, 7, 255};
    // The caption follows the text in the main window's name box.
    a().ship.tbLongName->setText("Red Five");
    h.backend.alt('w').type("r");
    h.run();
    ASSERT_TRUE(shown(*d().form));
    EXPECT_EQ(h.desktop.activeForm(), d().form);
    const RackBoxes& b = boxes(0);
    EXPECT_EQ(b.x->text() + " " + b.y->text() + " " + b.z->text() + " " + b.p->text(),
              "-120 0 35 4");
    const RackBoxes& last = boxes(11);
    EXPECT_EQ(last.x->text() + " " + last.y->text() + " " + last.z->text() + " " + last.p->text(),
              "32767 -32768 7 255");
    EXPECT_EQ(d().shipNameLabel->caption(), "Red Five");
    // Dialog at row 2, column 8: client area from row 3, column 9.
    const ui::CellGrid& g = h.render();
    EXPECT_NE(g.rowText(2).find("Weapon Rack Coordinates"), std::string::npos);
    EXPECT_EQ(g.textAt(4, 9, 29), " Rack Positions for: Red Five");
    // Three columns of label, then the four characters of "-120". The P box of the same rack is
    // three rows further down, on row 10.
    EXPECT_EQ(g.textAt(7, 9, 3 + 4), " X -120");
    EXPECT_EQ(g.textAt(10, 9 + 3, 1), "4");
    EXPECT_EQ(g.textAt(12, 9 + 46, 3), " 10");
    EXPECT_EQ(g.textAt(13, 9 + 53, 5), "32767");
    EXPECT_EQ(g.textAt(18, 9 + 46, 12), " P = Proj Ct");
}

TEST_F(Racks, ZoomListIsFilledOnceAndKeepsItsChoice) {
    open();
    EXPECT_EQ(zoomItems(),
              (std::vector<std::string>{"1x", "2x", "5x", "10x", "25x", "50x", "100x", "200x"}));
    EXPECT_EQ(d().coZoom->text(), "1x");
    EXPECT_EQ(d().coZoom->style(), ui::ComboStyle::DropDownList);
    d().coZoom->setSelectedIndex(3);
    cancelRackDialog(a().weaponsView);
    open();
    EXPECT_EQ(d().coZoom->text(), "10x");
    // Filling the list again on the second opening would make 16 items.
    EXPECT_EQ(d().coZoom->itemCount(), 8);
}

TEST_F(Racks, TabOrderRunsRackByRackThenZoomAndButtons) {
    open();
    std::vector<std::string> names;
    for (ui::Control* c : d().form->tabOrder()) names.push_back(c->name());
    // Twelve racks with four boxes each make 48, and the zoom list and three buttons bring it to
    // 52.
    ASSERT_EQ(names.size(), 52u);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 5),
              (std::vector<std::string>{"tbXA0", "tbYA0", "tbZA0", "tbPJ0", "tbXA1"}));
    EXPECT_EQ(std::vector<std::string>(names.end() - 5, names.end()),
              (std::vector<std::string>{"tbPJ11", "coZoom", "cbDisplayRacks", "cbWeapon1OK",
                                        "cbWeapon1Cancel"}));
}

TEST_F(Racks, ArrowKeysStepWithinTheBoxLimits) {
    struct Case {
        char box;  // x, y, z or p
        const char* text;
        Key key;
        int shift;
        const char* result;
    };
    // The step is 1, with Shift 10, with Ctrl 100 and with both 1000: -993 + 1000 = 7. Alt brings
    // it back to 1, even with Ctrl held. Results stop at 32000 and -32000, or at 0 at the bottom
    // of a P box, so 31950 + 100 gives 32000. A fraction survives the step, and a text without a
    // number counts as 0.
    const Case cases[] = {
        {'x', "7", Key::Up, shift::None, "8"},
        {'x', "7", Key::Up, shift::Shift, "17"},
        {'x', "7", Key::Up, shift::Ctrl, "107"},
        {'y', "-993", Key::Up, shift::Shift | shift::Ctrl, "7"},
        {'z', "7", Key::Up, shift::Alt, "8"},
        {'z', "7", Key::Up, shift::Ctrl | shift::Alt, "8"},
        {'x', "31950", Key::Up, shift::Ctrl, "32000"},
        {'y', "-31500", Key::Down, shift::Shift | shift::Ctrl, "-32000"},
        {'z', "-32000", Key::Down, shift::None, "-32000"},
        {'p', "0", Key::Down, shift::None, "0"},
        {'p', "5", Key::Down, shift::Shift, "0"},
        {'p', "31999", Key::Up, shift::Shift, "32000"},
        {'x', "2.5", Key::Up, shift::None, "3.5"},
        {'x', "abc", Key::Down, shift::None, "-1"},
    };
    open();
    for (const Case& c : cases) {
        RackBoxes& b = boxes(5);
        ui::TextBox* box = c.box == 'x' ? b.x : c.box == 'y' ? b.y : c.box == 'z' ? b.z : b.p;
        box->setText(c.text);
        press(*box, c.key, c.shift);
        EXPECT_EQ(box->text(), c.result) << c.box << " " << c.text;
    }
}

TEST_F(Racks, FocusPutsTheCaretAtTheEndAndSteppingLeavesIt) {
    open();
    boxes(1).y->setText("1234");
    d().form->setFocus(*boxes(1).x);
    h.backend.key(Key::Tab);
    h.run();
    ASSERT_EQ(d().form->focused(), boxes(1).y);
    // Arriving by Tab puts the caret behind the last of the four digits.
    EXPECT_EQ(boxes(1).y->caret(), 4);
    // Moved off the end so that a step which reset the caret would be noticed.
    boxes(1).y->setCaret(1);
    h.backend.key(Key::Up, shift::Shift | shift::Ctrl);
    h.run();
    EXPECT_EQ(boxes(1).y->text(), "2234");
    EXPECT_EQ(boxes(1).y->caret(), 1);
    // Other keys are the box's own editing.
    h.backend.type("9");
    h.run();
    // The 9 goes in at caret position 1, between the 2 and the 234.
    EXPECT_EQ(boxes(1).y->text(), "29234");
}

TEST_F(Racks, OkStoresEveryBoxWithTheProjectileCountRule) {
    struct Case {
        const char* text;
        std::int16_t coordinate;  // stored from an X, Y or Z box
        std::int16_t count;       // stored from a P box
    };
    // Numbers round to the nearest integer, halves to the even one (12.5 gives 12, 13.5 gives 14),
    // and are then held to the 16-bit range. A count is also cut to 255 at the top but not at the
    // bottom: "300" stores 255 while "-5" stays -5.
    const Case cases[] = {
        {"300", 300, 255},
        {"-5", -5, -5},
        {"255.5", 256, 255},
        {"255.4", 255, 255},
        {"12.5", 12, 12},
        {"13.5", 14, 14},
        {"", 0, 0},
        {"7 kg", 7, 7},
        {"-0.5", 0, 0},
        {"40000", 32767, 255},
        {"-40000", -32768, -32768},
        {"1e3", 1000, 255},
    };
    open();
    // Each rack takes one case, so the table needs exactly twelve entries and a single OK covers
    // them all.
    for (int r = 0; r < 12; ++r) {
        const Case& c = cases[r];
        for (ui::TextBox* box : {boxes(r).x, boxes(r).y, boxes(r).z, boxes(r).p})
            box->setText(c.text);
    }
    h.backend.key(Key::Enter);  // the default button
    h.run();
    EXPECT_FALSE(shown(*d().form));
    for (int r = 0; r < 12; ++r) {
        const Case& c = cases[r];
        EXPECT_EQ(racks()[r], (ovl::RackEntry{c.coordinate, c.coordinate, c.coordinate, c.count}))
            << "rack " << r << " text '" << c.text << "'";
        EXPECT_EQ(boxes(r).p->text(), c.text);  // the texts stay
    }
}

TEST_F(Racks, CancelEmptiesTheBoxesAndLeavesTheRacks) {
    const ovl::ShipRacks before = racks();
    // Both a count and a coordinate are changed, so a store of either would show up in the
    // comparison.
    open();
    for (const RackBoxes& b : d().racks) b.p->setText("99");
    boxes(2).x->setText("55");
    h.backend.key(Key::Escape);
    h.run();
    EXPECT_FALSE(shown(*d().form));
    EXPECT_EQ(racks(), before);
    for (const RackBoxes& b : d().racks)
        for (ui::TextBox* box : {b.x, b.y, b.z, b.p}) EXPECT_EQ(box->text(), "") << box->name();
}

TEST_F(Racks, DisplayCommitsCoordinatesShowsThePictureAndComesBack) {
    racks()[3] = {1, 2, 3, 4};
    open();
    d().coZoom->setSelectedIndex(3);  // 10x
    boxes(3).x->setText("100");
    boxes(3).y->setText("-40.5");
    boxes(3).z->setText("200");
    boxes(3).p->setText("77");
    // Alt+D presses Display; the picture takes the next key, Escape.
    h.backend.alt('d').key(Key::Escape);
    h.run();
    ASSERT_EQ(h.backend.pictures().size(), 1u);
    // "-40.5" rounds to the even -40, and the count is still the loaded 4, not the typed 77.
    EXPECT_EQ(racks()[3], (ovl::RackEntry{100, -40, 200, 4}));
    // The expected picture is drawn from the racks after the commit, so it matches only if Display
    // stored the boxes before drawing.
    EXPECT_EQ(h.backend.pictures()[0].picture, drawRackPicture(racks(), 10.0f));
    // Every form was hidden behind the picture.
    const ui::CellGrid& behind = h.backend.pictures()[0].screenBehind;
    EXPECT_FALSE(behind.contains("Weapon Rack Coordinates"));
    EXPECT_FALSE(behind.contains("Velkaro"));
    // The key went to the picture, not to the dialog's Cancel.
    ASSERT_TRUE(shown(*d().form));
    EXPECT_TRUE(shown(*a().ship.form));
    EXPECT_EQ(h.desktop.activeForm(), d().form);
    EXPECT_EQ(d().form->focused(), d().cbDisplayRacks);
    // The commit does not write the rounded number back into the box.
    EXPECT_EQ(boxes(3).y->text(), "-40.5");
    EXPECT_EQ(boxes(3).p->text(), "77");
    EXPECT_EQ(d().coZoom->text(), "10x");
    EXPECT_TRUE(h.render().contains("Weapon Rack Coordinates"));

    // Cancel now keeps the committed coordinates but not the count.
    cancelRackDialog(a().weaponsView);
    // Cancel does not take back what Display has stored.
    EXPECT_EQ(racks()[3], (ovl::RackEntry{100, -40, 200, 4}));
}

TEST_F(Racks, DisplayWithAZoomTextOutsideTheListDrawsAtFactorOne) {
    racks()[0] = {100, -40, 200, 0};
    open();
    displayRacks(a().weaponsView);  // 1x; the script's end ends the picture
    d().coZoom->setText("3x");
    displayRacks(a().weaponsView);
    ASSERT_EQ(h.backend.pictures().size(), 2u);
    EXPECT_EQ(h.backend.pictures()[1].picture, h.backend.pictures()[0].picture);
    // Shows that the zoom does change this picture; without that, the equality above would prove
    // nothing.
    EXPECT_NE(h.backend.pictures()[0].picture, drawRackPicture(racks(), 2.0f));
}

// The dialog is modeless: the main window may move on to another craft while
// it is open. Display and OK still store into the craft the boxes came from.
TEST_F(Racks, DisplayAndOkStoreIntoTheCraftTheBoxesWereFilledFrom) {
    racks()[1] = {10, 20, 30, 2};
    open();
    boxes(1).x->setText("-50");
    boxes(1).p->setText("300");
    a().ship.lbShips->setSelectedIndex(3);
    mainwin::chooseCraft(a().shipView);
    ASSERT_EQ(a().state.currentShipIndex, 3);
    const ovl::ShipRacks shown = racks();

    displayRacks(a().weaponsView);  // the script's end ends the picture
    // The typed -50 is stored, while the count stays 2 until OK.
    EXPECT_EQ(a().state.racks[0][1], (ovl::RackEntry{-50, 20, 30, 2}));
    ASSERT_EQ(h.backend.pictures().size(), 1u);
    // The picture also shows the racks of craft 0, although craft 3 is current.
    EXPECT_EQ(h.backend.pictures()[0].picture, drawRackPicture(a().state.racks[0], 1.0f));
    storeRackDialog(a().weaponsView);
    // OK adds the count, with 300 cut to 255.
    EXPECT_EQ(a().state.racks[0][1], (ovl::RackEntry{-50, 20, 30, 255}));
    EXPECT_EQ(racks(), shown);

    // From the menu again: the craft now current.
    h.desktop.activate(*a().ship.form);
    h.backend.alt('w').type("r");
    h.run();
    EXPECT_EQ(boxes(1).x->text(), std::to_string(shown[1].x));
    boxes(1).x->setText("7");
    storeRackDialog(a().weaponsView);
    EXPECT_EQ(racks()[1].x, 7);
    EXPECT_EQ(a().state.racks[0][1].x, -50);
}

// A number no single-precision value holds steps from what OK would store
// for it, never to "inf", which would read back as 0.
TEST_F(Racks, SteppingBeyondSinglePrecisionStartsFromTheStoredLimit) {
    struct Case {
        char box;
        const char* text;
        Key key;
        const char* result;
    };
    // Stepping starts from -32768 or 32767, or from 255 for a large count. Only the limit in the
    // direction of the step applies: Up from -32768 gives -32767, while Down would give -32769 and
    // is raised to -32000. "3.4e38" still fits single precision, so it is used as it is, and a
    // step of 1 is too small to change it.
    const Case cases[] = {
        {'x', "-1e40", Key::Up, "-32767"},     {'x', "-1e40", Key::Down, "-32000"},
        {'y', "1e40", Key::Down, "32766"},     {'z', "1e400", Key::Up, "32000"},
        {'p', "1e40", Key::Down, "254"},       {'p', "-1e40", Key::Up, "-32767"},
        {'x', "3.4e38", Key::Down, "3.4e+38"},
    };
    open();
    for (const Case& c : cases) {
        RackBoxes& b = boxes(7);
        ui::TextBox* box = c.box == 'x' ? b.x : c.box == 'y' ? b.y : c.box == 'z' ? b.z : b.p;
        box->setText(c.text);
        press(*box, c.key);
        EXPECT_EQ(box->text(), c.result) << c.box << " " << c.text;
    }
}

TEST(ZoomFactor, FromTheZoomListText) {
    // The text must match a list entry exactly. A missing or capital x, a leading blank, an empty
    // text or a number not in the list all give factor 1.
    const std::pair<const char*, float> cases[] = {
        {"1x", 1},     {"2x", 2}, {"5x", 5}, {"10x", 10}, {"25x", 25}, {"50x", 50}, {"100x", 100},
        {"200x", 200}, {"", 1},   {"3x", 1}, {"10", 1},   {"10X", 1},  {" 2x", 1},
    };
    for (const auto& [text, factor] : cases) EXPECT_EQ(zoomFactorOf(text), factor) << text;
}

}  // namespace
}  // namespace velkaro::weapons
