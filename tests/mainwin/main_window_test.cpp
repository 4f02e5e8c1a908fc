// The main window as the program starts: layout, menus, colour scheme, the
// fixed lists of the other dialogs, About, Exit and the setting commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/app_harness.hpp"

namespace velkaro::mainwin {
namespace {

using testsupport::AppHarness;
namespace vga = ui::vga;

// Checks the program before and after its first load by reading the drawn screen, the controls and
// the state. Commands are run either by clicking a menu item directly, which works whatever its
// heading's state, or by scripted keys, which go through the menus as a user would and take effect
// in `run()`. The helpers turn list contents and the menu tree into plain vectors, so that a whole
// list is compared at once, order included. The last test sets the menu tree against the command
// table, so a new menu item or command row has to be added on both sides.
std::vector<std::string> items(const ui::ComboBox& c) {
    std::vector<std::string> out;
    for (int i = 0; i < c.itemCount(); ++i) out.push_back(c.item(i));
    return out;
}
// The same for a list box: texts in index order, and an empty vector for an empty list.
std::vector<std::string> items(const ui::ListBox& c) {
    std::vector<std::string> out;
    for (int i = 0; i < c.itemCount(); ++i) out.push_back(c.item(i));
    return out;
}

TEST(MainWindowStart, ShowsCaptionLabelsAndStatusInBlack) {
    AppHarness h;
    const ui::CellGrid& g = h.render();
    // Form at row 2, column 9: title bar on row 2, menu bar on row 3.
    EXPECT_NE(g.rowText(2).find("Velkaro 3.0"), std::string::npos);
    EXPECT_NE(g.rowText(3).find("File  Weapons  Options  About"), std::string::npos);
    // Client area starts at row 4, column 10.
    EXPECT_EQ(g.textAt(4, 35, 7), " S Name");
    EXPECT_EQ(g.textAt(4, 43, 10), " Long Name");
    // The caption starts with a blank at column 35, so its first letter, the one with a colour to
    // see, is at column 36.
    EXPECT_EQ(g.at(4, 36).fg, vga::Red);
    for (const char* text : {" Laser Power  :", " Projectiles  :", " Mission Timer:", " Power",
                             " Hull", " FShld", " RShld", " Speed", " Accel", " Roll", " Pitch",
                             " Open File:", " Version:", "Global Settings"})
        EXPECT_GE(h.rowOf(text), 0) << text;
    // Status labels: frame at client (4, 33), labels at frame interior (r, 18).
    for (int r = 0; r < 3; ++r) {
        // Client origin, plus the frame's position, plus 1 for its border, plus the place inside
        // it. This gives rows 9 to 11 and column 62.
        const int row = 4 + 4 + 1 + r, col = 10 + 33 + 1 + 18;
        EXPECT_EQ(g.textAt(row, col, 4), " OFF") << r;
        // One column further on, because the caption " OFF" starts with a blank.
        EXPECT_EQ(g.at(row, col + 1).fg, vga::Black);
        EXPECT_EQ(g.at(row, col + 1).bg, vga::LightGrey);
        // The heading label starts 16 columns to the left of the status, at column 46, and its
        // first letter is at 47.
        EXPECT_EQ(g.at(row, col - 16 + 1).fg, vga::Blue);  // " Laser Power  :" and the rest
    }
    EXPECT_EQ(h.a().ship.lbShips->itemCount(), 0);
    EXPECT_FALSE(h.a().state.fileLoaded());
}

// The order is compared as a whole, so a control added to the form or moved within it has to be
// entered here too.
TEST(MainWindowStart, TabOrderRunsFromTheShipListThroughTheNumberBoxes) {
    AppHarness h;
    std::vector<std::string> names;
    for (ui::Control* c : h.a().ship.form->tabOrder()) names.push_back(c->name());
    EXPECT_EQ(names, (std::vector<std::string>{
                         "lbShips", "tbShortName", "tbLongName", "tbCPFileName", "tbEnginePower",
                         "tbHull", "tbFwdShield", "tbRearShield", "tbSpeed", "tbAccel", "tbRoll",
                         "tbPitch"}));
    // The focus starts on the first control of the tab order.
    EXPECT_EQ(h.a().ship.form->focused(), h.a().ship.lbShips);
}

TEST(MainWindowStart, SetsTheColourScheme) {
    AppHarness h;
    const ui::ColourScheme& s = h.desktop.scheme;
    using E = ui::SchemeEntry;
    EXPECT_EQ(s[E::TitleBackground], vga::Blue);
    EXPECT_EQ(s[E::TitleText], vga::White);
    EXPECT_EQ(s[E::MenuBackground], vga::LightBlue);
    EXPECT_EQ(s[E::MenuText], vga::White);
    EXPECT_EQ(s[E::AccessKey], vga::Red);
    EXPECT_EQ(s[E::HighlightBackground], vga::LightGrey);
    EXPECT_EQ(s[E::HighlightText], vga::Black);
    EXPECT_EQ(s[E::DisabledText], vga::Black);
    // The scheme entries alone do not show that drawing uses them, so the cells are checked as
    // well.
    const ui::CellGrid& g = h.render();
    EXPECT_EQ(g.at(2, 40).bg, vga::Blue);       // title bar
    // The menu bar begins with a blank at column 10. "File" takes columns 11 to 14, and after two
    // blanks "Weapons" starts at 17.
    EXPECT_EQ(g.at(3, 11).ch, U'F');
    EXPECT_EQ(g.at(3, 11).fg, vga::Red);        // access letter
    EXPECT_EQ(g.at(3, 11).bg, vga::LightBlue);  // menu bar
    EXPECT_EQ(g.at(3, 12).fg, vga::White);
    EXPECT_EQ(g.at(3, 17).ch, U'W');
    // A disabled entry is drawn in the disabled colour throughout, so even its access letter is
    // not red.
    EXPECT_EQ(g.at(3, 17).fg, vga::Black);      // Weapons is disabled
}

TEST(MainWindowStart, MenusBeforeAFileIsLoaded) {
    AppHarness h;
    ShipWindow& w = h.a().ship;
    for (ui::MenuItem* m : {w.FileSave, w.FileSaveAs, w.FileShipTransfer, w.WeaponsMenu, w.OptionsMenu})
        EXPECT_FALSE(m->enabled) << m->name;
    // Items below a greyed heading stay enabled themselves, such as `laserOn` under Options. It is
    // the heading that keeps them out of reach of the keyboard.
    for (ui::MenuItem* m : {w.FileOpen, w.FileShipImport, w.PilotMenu, w.FileExit, w.AboutMenu,
                            w.WeaponsMenuChoose, w.FileShipCreate, w.laserOn})
        EXPECT_TRUE(m->enabled) << m->name;
    std::vector<std::string> captions;
    // Separators are items too, with the caption "-". The letter after & is the access key, so
    // "E&xit" is chosen with x.
    for (auto& item : w.FileMenu->items) captions.push_back(item->caption);
    EXPECT_EQ(captions, (std::vector<std::string>{"&Open...", "-", "&Save...", "Save &As...", "-",
                                                  "&Transfer Ship Data...", "&Import Ship Data...",
                                                  "-", "Edit &Pilot File...", "-", "E&xit"}));
    // Alt+W does nothing: the Weapons menu cannot be opened.
    h.backend.alt('w');
    // Checked between the two key presses, so that each one is seen to have opened nothing.
    h.backend.then([&](const ui::CellGrid&) { EXPECT_FALSE(h.desktop.menus().isOpen()); });
    // Alt+O opens... nothing either: Options is disabled.
    h.backend.alt('o');
    h.backend.then([&](const ui::CellGrid&) { EXPECT_FALSE(h.desktop.menus().isOpen()); });
    h.run();
}

TEST(MainWindowStart, FillsTheFixedListsOfTheOtherDialogs) {
    AppHarness h;
    Program& a = h.a();
    std::vector<std::string> racks;
    // Gives " 0" to " 11", each with a leading blank, which is part of the list text.
    for (int i = 0; i < 12; ++i) racks.push_back(" " + std::to_string(i));
    for (const auto& row : a.choose.rows) {
        EXPECT_EQ(items(*row.start), racks);
        EXPECT_EQ(items(*row.range), racks);
    }
    // The first four rows offer lasers and ion cannons; the last two offer projectiles and
    // tracers.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(items(*a.choose.rows[i].type),
                  (std::vector<std::string>{"R Lasers", "I Lasers", "Ion Cannons"}));
    for (int i = 4; i < 6; ++i)
        EXPECT_EQ(items(*a.choose.rows[i].type),
                  (std::vector<std::string>{"Torpedos", "Missiles", "R Tracers", "I Tracers",
                                            "Ion Tracers"}));
    EXPECT_EQ(items(*a.pilots.coRank),
              (std::vector<std::string>{"General", "Commander", "Captain", "Lieutenant",
                                        "Flight Officer", "Flight Cadet"}));
    EXPECT_EQ(items(*a.pilots.coRating),
              (std::vector<std::string>{"Top Ace", "Ace", "Veteran", "Officer", "Rookie"}));
    EXPECT_EQ(items(*a.create.lbUserDefShip), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    // The variable shares its name with the namespace, but `std::` still finds the namespace,
    // since a name before `::` is never looked up as a variable. Before a load the list has 17
    // craft, without the B-Wing.
    const auto std = items(*a.create.lbStdShips);
    ASSERT_EQ(std.size(), 17u);
    EXPECT_EQ(std.front(), "X-Wing");
    EXPECT_EQ(std[15], "Star Destroyer");
    EXPECT_EQ(std.back(), "Advanced TIE");
    // The dialogs exist but are hidden.
    for (ui::Form* f : {a.choose.form, a.pilots.form, a.create.form}) EXPECT_FALSE(h.desktop.isShown(*f));
}

TEST(MainWindowCommands, AboutShowsProductAndVersionLines) {
    AppHarness h;
    h.backend.alt('a');
    // Runs while the box is up, right after Alt+A. The callback after Enter then sees it gone.
    h.backend.then([](const ui::CellGrid& g) {
        EXPECT_TRUE(g.contains("About..."));
        EXPECT_TRUE(g.contains("   Velkaro  "));
        EXPECT_TRUE(g.contains("         v 3.0"));
    });
    h.backend.key(ui::Key::Enter);
    h.backend.then([](const ui::CellGrid& g) { EXPECT_FALSE(g.contains("About...")); });
    h.run();
    EXPECT_FALSE(h.desktop.quitRequested());
}

// Goes through each way of answering the question: Enter takes the default No, Escape also
// declines, and only "y" ends the program.
TEST(MainWindowCommands, ExitAsksAndOnlyYesEnds) {
    AppHarness h;
    // File, Exit; the question defaults to No.
    h.backend.alt('f').type("x");
    h.backend.then([](const ui::CellGrid& g) {
        EXPECT_TRUE(g.contains("  Exit Velkaro...  "));
        EXPECT_TRUE(g.contains("      Are you sure?      "));
    });
    h.backend.key(ui::Key::Enter);
    h.backend.then([&](const ui::CellGrid&) { EXPECT_FALSE(h.desktop.quitRequested()); });
    h.backend.key(ui::Key::Escape);  // nothing open: no effect
    // Ctrl+Q asks the same question as the menu entry.
    h.backend.ctrl('q').key(ui::Key::Escape);
    h.backend.then([&](const ui::CellGrid&) { EXPECT_FALSE(h.desktop.quitRequested()); });
    h.backend.ctrl('q').type("y");
    h.backend.alt('a');  // never reached: the program has ended
    h.run();
    EXPECT_TRUE(h.desktop.quitRequested());
    // The Alt+A queued last is still unread, which shows that the run stopped at the "y" and not
    // at the end of the script.
    EXPECT_FALSE(h.backend.scriptDone());
}

struct SettingCase {
    const char* menuItem;
    const char* label;
    const char* caption;
    // The three flags expected after the command. `timerDisabled` is inverted against the caption:
    // " ON" goes with false and " OFF" with true.
    bool laser, projectiles, timerDisabled;
};

TEST(MainWindowCommands, SettingCommandsSetCaptionYellowAndFlag) {
    const std::vector<SettingCase> cases = {
        {"WeaponsUnlimLOn", "laULStatus", " ON", true, false, false},
        {"WeaponsUnlimLOff", "laULStatus", " OFF", false, false, false},
        {"WeaponsUnlimPOn", "laUPStatus", " ON", false, true, false},
        {"WeaponsUnlimPOff", "laUPStatus", " OFF", false, false, false},
        {"OptionsTimerOn", "laUTStatus", " ON", false, false, false},
        {"OptionsTimerOff", "laUTStatus", " OFF", false, false, true},
    };
    for (const auto& c : cases) {
        // A new program for each case, so a flag set by one command cannot carry over into the
        // next.
        AppHarness h;
        Program& a = h.a();
        // Clicked by name without opening the menu, so it works with no file loaded, while the
        // Options heading is still greyed.
        a.ship.form->menuBar()->get(c.menuItem).click();
        const auto& label = a.ship.form->get<ui::Label>(c.label);
        EXPECT_EQ(label.caption(), c.caption) << c.menuItem;
        // An Off command changes no laser or projectile flag here, since both start as false, but
        // it still has to colour the label.
        EXPECT_EQ(label.foreColour(), vga::Yellow) << c.menuItem;
        EXPECT_EQ(a.state.settings.unlimitedLaserPower, c.laser) << c.menuItem;
        EXPECT_EQ(a.state.settings.unlimitedProjectiles, c.projectiles) << c.menuItem;
        EXPECT_EQ(a.state.settings.missionTimerDisabled, c.timerDisabled) << c.menuItem;
    }
}

TEST(MainWindowCommands, ChoosingTheStateAlreadySetStillTurnsTheLabelYellow) {
    AppHarness h;
    Program& a = h.a();
    a.ship.laserStatus->setForeColour(vga::Green);  // as after a load with the patch on
    a.ship.laserStatus->setCaption(" ON");
    a.state.settings.unlimitedLaserPower = true;
    // No file is loaded, so the heading has to be enabled by hand or Alt+O would open nothing.
    a.ship.OptionsMenu->enabled = true;
    // Through the keyboard: Options, Laser Power, On.
    h.backend.alt('o').type("l").type("n");
    h.run();
    EXPECT_EQ(a.ship.laserStatus->caption(), " ON");
    EXPECT_EQ(a.ship.laserStatus->foreColour(), vga::Yellow);
    EXPECT_TRUE(a.state.settings.unlimitedLaserPower);
    const int row = h.rowOf(" Laser Power  :");
    const int col = h.screen().find(row, " ON");
    // " ON" begins with a blank, so the colour is read from the letter after it.
    EXPECT_EQ(h.screen().at(row, col + 1).fg, vga::Yellow);
}

}  // namespace
}  // namespace velkaro::mainwin

namespace velkaro::mainwin {
namespace {

// The leaf items of the main menu (no separators, no headings), and the
// entries greyed now.
void walkMenu(const ui::MenuItem& item, std::vector<std::string>& leaves,
              std::vector<std::string>& greyed) {
    // Separators run no command, so they go into neither list.
    if (item.isSeparator()) return;
    // Done before the submenu check, so a greyed heading such as WeaponsMenu is listed although it
    // is no leaf.
    if (!item.enabled) greyed.push_back(item.name);
    if (!item.hasSubmenu()) leaves.push_back(item.name);
    // Goes into greyed headings as well, so their items count as leaves before a load too. Both
    // lists are only appended to, in menu order.
    for (const auto& sub : item.items) walkMenu(*sub, leaves, greyed);
}

TEST(CommandTable, EveryMenuItemRunsACommandAndTheLoadEnablesTheRest) {
    AppHarness h;
    Program& a = h.a();
    std::vector<std::string> named;
    // Rows without a menu item are passed over, since they have no leaf to match.
    for (const CommandRow& row : kCommands)
        if (!row.spec.menuItem.empty()) named.emplace_back(row.spec.menuItem);
    // Returns a new list of leaves on each call but adds to the caller's `greyed`.
    auto menu = [&](std::vector<std::string>& greyed) {
        std::vector<std::string> leaves;
        for (const auto& item : a.ship.form->menuBar()->items) walkMenu(*item, leaves, greyed);
        return leaves;
    };
    std::vector<std::string> greyed;
    std::vector<std::string> leaves = menu(greyed);
    // The table need not follow the menu's order, so both lists are sorted. Duplicates stay in, so
    // a second row for one item makes the lists differ.
    std::sort(leaves.begin(), leaves.end());
    std::sort(named.begin(), named.end());
    EXPECT_EQ(leaves, named) << "each item of the menu has its row, each row its item";
    // Before a load the entries all of whose commands need a file are greyed.
    EXPECT_EQ(greyed, (std::vector<std::string>{"FileSave", "FileSaveAs", "FileShipTransfer",
                                                "WeaponsMenu", "OptionsMenu"}));
    h.makeOverlay("XW.OVL", "1.2");
    h.open("xw.ovl");
    // The walk only appends, so the entries found before the load have to be removed first.
    greyed.clear();
    menu(greyed);
    EXPECT_EQ(greyed, std::vector<std::string>{});
}

}  // namespace
}  // namespace velkaro::mainwin
