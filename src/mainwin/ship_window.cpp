/*
 * Builds the main window: the craft list, a labelled box for each editable craft field, the
 * settings frame, the bottom line and the menus. The field boxes come from one table, whose rows
 * give the key, the place and the ShipWindow member of each box; a compile-time check ties that
 * table to the craft field table. The desktop owns the form, and the returned ShipWindow holds
 * plain pointers into it, which other code uses to attach handlers and show values.
 */
#include "mainwin/ship_window.hpp"

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "velkaro_version.hpp"

namespace velkaro::mainwin {

using ui::Rect;
namespace vga = ui::vga;

namespace {

ui::TextBox& textBox(ui::Form& f, const char* name, Rect r, int tab) {
    auto& t = f.add<ui::TextBox>(name, r);
    t.tabIndex = tab;
    return t;
}

ui::Label& label(ui::Form& f, const char* name, Rect r, const char* caption, ui::Colour fg) {
    return f.add<ui::Label>(name, r, caption, fg);
}

// Each field box of the main window under its label; the label's top row
// and left column place both.
struct FieldBox {
    // edit::boxOf turns the key into the box's index, so the rows here may stand in another order
    // than edit::kBoxFields.
    std::string_view key;  // its row of the craft field table
    ui::TextBox* ShipWindow::*member;
    const char* name;
    const char* labelName;
    const char* caption;
    ui::Colour colour;
    // The label is one row high and its box takes the three rows below. Power, at row 9 and column
    // 25, has its box on rows 10 to 12, and the next labels start at row 13. Its width of 9 covers
    // columns 25 to 33, so Hull begins at 34. A changed width or row has to be checked against the
    // neighbours in the same way.
    int row, col, labelWidth, boxWidth, tab;
};

// clang-format off
constexpr std::array<FieldBox, edit::kBoxCount> kFieldBoxes = {{
    {"short_name",     &ShipWindow::tbShortName,   "tbShortName",   "laShortName",   " S Name",    vga::Red,    0, 25,  8,  8,  1},
    {"long_name",      &ShipWindow::tbLongName,    "tbLongName",    "laLongName",    " Long Name", vga::Red,    0, 33, 11, 28,  2},
    {"cockpit_file",   &ShipWindow::tbCPFileName,  "tbCPFileName",  "laCPFileName",  " CP F/N",    vga::Red,    5, 25,  8,  8,  3},
    {"engine_power",   &ShipWindow::tbEnginePower, "tbEnginePower", "laEnginePower", " Power",     vga::Blue,   9, 25,  7,  9,  4},
    {"hull",           &ShipWindow::tbHull,        "tbHull",        "laHull",        " Hull",      vga::Blue,   9, 34,  6,  9,  5},
    {"forward_shield", &ShipWindow::tbFwdShield,   "tbFwdShield",   "laFwdShield",   " FShld",     vga::Green,  9, 43,  7,  9,  6},
    {"rear_shield",    &ShipWindow::tbRearShield,  "tbRearShield",  "laRearShield",  " RShld",     vga::Green,  9, 52,  7,  9,  7},
    {"speed",          &ShipWindow::tbSpeed,       "tbSpeed",       "laSpeed",       " Speed",     vga::Blue,  13, 25,  7,  9,  8},
    {"acceleration",   &ShipWindow::tbAccel,       "tbAccel",       "laAccel",       " Accel",     vga::Blue,  13, 34,  7,  9,  9},
    {"roll",           &ShipWindow::tbRoll,        "tbRoll",        "laRoll",        " Roll",      vga::Blue,  13, 43,  6,  9, 10},
    {"pitch",          &ShipWindow::tbPitch,       "tbPitch",       "laPitch",       " Pitch",     vga::Blue,  13, 52,  7,  9, 11},
}};
// clang-format on

constexpr bool everyBoxFieldHasOneBox() {
    // Counts the table rows for each box index. With as many rows as boxes, a key entered twice
    // leaves another box without a row, and either count, 2 or 0, stops the build. Only keys are
    // compared: the member and the names in a row must be matched to the key by hand.
    for (std::size_t i = 0; i < edit::kBoxCount; ++i) {
        int found = 0;
        for (const FieldBox& spec : kFieldBoxes)
            if (edit::boxOf(spec.key) == i) ++found;
        if (found != 1) return false;
    }
    return true;
}
static_assert(everyBoxFieldHasOneBox(), "each field the main window edits has one box");

// Builds the menu tree and keeps a pointer to each item that other code may need; separators are
// not kept. The & stands before an item's access key, which should differ from those of its
// neighbours: File uses O, S, A, T, I, P and X. The pointers are kept while further items are
// added, so adding one must not move the earlier ones.
void buildMenus(ShipWindow& w) {
    auto& bar = w.form->setMenuBar(std::make_unique<ui::MenuBar>());

    w.FileMenu = &bar.add("FileMenu", "&File");
    ui::MenuItem& file = *w.FileMenu;
    w.FileOpen = &file.add("FileOpen", "&Open...");
    file.separator("Sep1a");
    w.FileSave = &file.add("FileSave", "&Save...");
    w.FileSaveAs = &file.add("FileSaveAs", "Save &As...");
    file.separator("OptionSep1");
    w.FileShipTransfer = &file.add("FileShipTransfer", "&Transfer Ship Data...");
    // Adding to an item rather than to the bar makes a submenu, so these two open from Transfer
    // Ship Data.
    w.FileShipCreate = &w.FileShipTransfer->add("FileShipCreate", "&Standard to User-Defined");
    w.FileShipRestore = &w.FileShipTransfer->add("FileShipRestore", "&User-Defined to Standard");
    w.FileShipImport = &file.add("FileShipImport", "&Import Ship Data...");
    file.separator("Sep1b");
    w.PilotMenu = &file.add("PilotMenu", "Edit &Pilot File...");
    file.separator("Sep1");
    w.FileExit = &file.add("FileExit", "E&xit");

    w.WeaponsMenu = &bar.add("WeaponsMenu", "&Weapons");
    w.WeaponsMenuChoose = &w.WeaponsMenu->add("WeaponsMenuChoose", "Choose &Weapons to Install...");
    w.WeaponsRacks1 = &w.WeaponsMenu->add("WeaponsRacks1", "Configure Weapon &Racks...");

    w.OptionsMenu = &bar.add("OptionsMenu", "&Options");
    w.laserMenu = &w.OptionsMenu->add("WeaponsUnlimLaser", "Unlimited &Laser Power");
    w.laserOn = &w.laserMenu->add("WeaponsUnlimLOn", "O&n");
    w.laserOff = &w.laserMenu->add("WeaponsUnlimLOff", "O&ff");
    w.projectilesMenu = &w.OptionsMenu->add("WeaponsUnlimProj", "Unlimited &Projectiles");
    w.projectilesOn = &w.projectilesMenu->add("WeaponsUnlimPOn", "O&n");
    w.projectilesOff = &w.projectilesMenu->add("WeaponsUnlimPOff", "O&ff");
    w.timerMenu = &w.OptionsMenu->add("OptionsTimer", "Mission &Timer");
    w.timerOn = &w.timerMenu->add("OptionsTimerOn", "O&n");
    w.timerOff = &w.timerMenu->add("OptionsTimerOff", "O&ff");

    w.AboutMenu = &bar.add("AboutMenu", "&About");
}

}  // namespace

ShipWindow buildShipWindow(ui::Desktop& desktop) {
    ShipWindow w;
    // The desktop takes the form over, so the pointers in w are good only as long as it keeps the
    // form.
    w.form = &desktop.addForm(std::make_unique<ui::Form>(
        "Ship", "Velkaro " + std::string(kShortVersion), Rect{2, 9, 21, 64}));
    ui::Form& f = *w.form;

    w.lbShips = &f.add<ui::ListBox>("lbShips", Rect{0, 1, 17, 23});
    // The list comes first in the tab order; the boxes follow with 1 to 11 from the table, row by
    // row from the left.
    w.lbShips->tabIndex = 0;
    for (const FieldBox& spec : kFieldBoxes) {
        label(f, spec.labelName, {spec.row, spec.col, 1, spec.labelWidth}, spec.caption,
              spec.colour);
        ui::TextBox& box =
            textBox(f, spec.name, {spec.row + 1, spec.col, 3, spec.boxWidth}, spec.tab);
        // The same box is reached in two ways: by its named member, and by its index for loops
        // over all fields. The compile-time check above ensures that every index is filled, so
        // such loops need no null test.
        w.*spec.member = &box;
        w.fieldBoxes[edit::boxOf(spec.key)] = &box;
    }

    // Places inside the frame count from the frame, not from the form. Each caption covers columns
    // 2 to 17, and its status label follows at column 18. The frame itself ends at row 8, just
    // above the labels at row 9.
    w.settingsFrame = &f.add<ui::Frame>("Frame1", Rect{4, 33, 5, 28}, "Global Settings");
    f.addTo<ui::Label>(*w.settingsFrame, "laLaserPower", Rect{0, 2, 1, 16},
                       " Laser Power  :", vga::Blue);
    w.laserStatus =
        &f.addTo<ui::Label>(*w.settingsFrame, "laULStatus", Rect{0, 18, 1, 5}, " OFF", vga::Black);
    f.addTo<ui::Label>(*w.settingsFrame, "laProjectiles", Rect{1, 2, 1, 16},
                       " Projectiles  :", vga::Blue);
    w.projectilesStatus =
        &f.addTo<ui::Label>(*w.settingsFrame, "laUPStatus", Rect{1, 18, 1, 5}, " OFF", vga::Black);
    f.addTo<ui::Label>(*w.settingsFrame, "laMissionTimer", Rect{2, 2, 1, 16},
                       " Mission Timer:", vga::Blue);
    w.timerStatus =
        &f.addTo<ui::Label>(*w.settingsFrame, "laUTStatus", Rect{2, 18, 1, 5}, " OFF", vga::Black);

    // Row 17 lies directly under the list, which covers rows 0 to 16. The four labels join without
    // gaps: 1 + 12 = 13, 13 + 14 = 27 and 27 + 10 = 37, so widening one means moving those to its
    // right.
    label(f, "laOpenFile", {17, 1, 1, 12}, " Open File:", vga::White);
    w.openFileLabel = &label(f, "lbOpenFile", {17, 13, 1, 14}, "", vga::Red);
    w.openFileLabel->setEllipsis(true);
    w.openFileLabel->setTextKind(ui::TextKind::FileName);
    label(f, "laVersion", {17, 27, 1, 10}, " Version:", vga::White);
    // Room for the longest version label, "V1.1a (Imp Pursuit w/fix)".
    w.versionLabel = &label(f, "lbFileVersion", {17, 37, 1, 25}, "", vga::Red);
    w.versionLabel->setEllipsis(true);

    buildMenus(w);
    desktop.setMainForm(f);
    return w;
}

}  // namespace velkaro::mainwin
