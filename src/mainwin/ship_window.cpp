#include "mainwin/ship_window.hpp"

#include <memory>
#include <string>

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
    w.WeaponsUnlimLaser = &w.OptionsMenu->add("WeaponsUnlimLaser", "Unlimited &Laser Power");
    w.WeaponsUnlimLOn = &w.WeaponsUnlimLaser->add("WeaponsUnlimLOn", "O&n");
    w.WeaponsUnlimLOff = &w.WeaponsUnlimLaser->add("WeaponsUnlimLOff", "O&ff");
    w.WeaponsUnlimProj = &w.OptionsMenu->add("WeaponsUnlimProj", "Unlimited &Projectiles");
    w.WeaponsUnlimPOn = &w.WeaponsUnlimProj->add("WeaponsUnlimPOn", "O&n");
    w.WeaponsUnlimPOff = &w.WeaponsUnlimProj->add("WeaponsUnlimPOff", "O&ff");
    w.OptionsTimer = &w.OptionsMenu->add("OptionsTimer", "Mission &Timer");
    w.OptionsTimerOn = &w.OptionsTimer->add("OptionsTimerOn", "O&n");
    w.OptionsTimerOff = &w.OptionsTimer->add("OptionsTimerOff", "O&ff");

    w.AboutMenu = &bar.add("AboutMenu", "&About");

    // Usable only once a file is loaded.
    for (ui::MenuItem* m : {w.FileSave, w.FileSaveAs, w.FileShipTransfer, w.WeaponsMenu, w.OptionsMenu})
        m->enabled = false;
}

}  // namespace

ShipWindow buildShipWindow(ui::Desktop& desktop) {
    ShipWindow w;
    w.form = &desktop.addForm(std::make_unique<ui::Form>(
        "Ship", "Velkaro " + std::string(kShortVersion), Rect{2, 9, 21, 64}));
    ui::Form& f = *w.form;

    w.lbShips = &f.add<ui::ListBox>("lbShips", Rect{0, 1, 17, 23});
    w.lbShips->tabIndex = 0;
    label(f, "Label1", {0, 25, 1, 8}, " S Name", vga::Red);
    w.tbShortName = &textBox(f, "tbShortName", {1, 25, 3, 8}, 1);
    label(f, "Label2", {0, 33, 1, 11}, " Long Name", vga::Red);
    w.tbLongName = &textBox(f, "tbLongName", {1, 33, 3, 28}, 2);
    label(f, "Label8", {5, 25, 1, 8}, " CP F/N", vga::Red);
    w.tbCPFileName = &textBox(f, "tbCPFileName", {6, 25, 3, 8}, 3);

    w.Frame1 = &f.add<ui::Frame>("Frame1", Rect{4, 33, 5, 28}, "Global Settings");
    f.addTo<ui::Label>(*w.Frame1, "Label12", Rect{0, 2, 1, 16}, " Laser Power  :", vga::Blue);
    w.laULStatus = &f.addTo<ui::Label>(*w.Frame1, "laULStatus", Rect{0, 18, 1, 5}, " OFF", vga::Black);
    f.addTo<ui::Label>(*w.Frame1, "Label13", Rect{1, 2, 1, 16}, " Projectiles  :", vga::Blue);
    w.laUPStatus = &f.addTo<ui::Label>(*w.Frame1, "laUPStatus", Rect{1, 18, 1, 5}, " OFF", vga::Black);
    f.addTo<ui::Label>(*w.Frame1, "Label14", Rect{2, 2, 1, 16}, " Mission Timer:", vga::Blue);
    w.laUTStatus = &f.addTo<ui::Label>(*w.Frame1, "laUTStatus", Rect{2, 18, 1, 5}, " OFF", vga::Black);

    label(f, "Label3", {9, 25, 1, 7}, " Power", vga::Blue);
    w.tbEnginePower = &textBox(f, "tbEnginePower", {10, 25, 3, 9}, 4);
    label(f, "Label6", {9, 34, 1, 6}, " Hull", vga::Blue);
    w.tbHull = &textBox(f, "tbHull", {10, 34, 3, 9}, 5);
    label(f, "Label4", {9, 43, 1, 7}, " FShld", vga::Green);
    w.tbFwdShield = &textBox(f, "tbFwdShield", {10, 43, 3, 9}, 6);
    label(f, "Label5", {9, 52, 1, 7}, " RShld", vga::Green);
    w.tbRearShield = &textBox(f, "tbRearShield", {10, 52, 3, 9}, 7);
    label(f, "Label7", {13, 25, 1, 7}, " Speed", vga::Blue);
    w.tbSpeed = &textBox(f, "tbSpeed", {14, 25, 3, 9}, 8);
    label(f, "Label9", {13, 34, 1, 7}, " Accel", vga::Blue);
    w.tbAccel = &textBox(f, "tbAccel", {14, 34, 3, 9}, 9);
    label(f, "Label11", {13, 43, 1, 6}, " Roll", vga::Blue);
    w.tbRoll = &textBox(f, "tbRoll", {14, 43, 3, 9}, 10);
    label(f, "Label10", {13, 52, 1, 7}, " Pitch", vga::Blue);
    w.tbPitch = &textBox(f, "tbPitch", {14, 52, 3, 9}, 11);

    label(f, "Label15", {17, 1, 1, 12}, " Open File:", vga::White);
    w.lbOpenFile = &label(f, "lbOpenFile", {17, 13, 1, 14}, "", vga::Red);
    w.lbOpenFile->setEllipsis(true);
    label(f, "Label16", {17, 27, 1, 10}, " Version:", vga::White);
    // Room for the longest version label, "V1.1a (Imp Pursuit w/fix)".
    w.lbFileVersion = &label(f, "lbFileVersion", {17, 37, 1, 25}, "", vga::Red);
    w.lbFileVersion->setEllipsis(true);

    buildMenus(w);
    desktop.setMainForm(f);
    return w;
}

}  // namespace velkaro::mainwin
