/*
 * Builds the ship transfer form, hands it to the desktop through a unique_ptr and returns plain
 * pointers to the controls the handlers work with, so the returned struct owns nothing.
 */
#include "transfer/create_dialog.hpp"

#include <memory>

namespace velkaro::transfer {

using ui::Rect;
namespace vga = ui::vga;

CreateDialog buildCreateDialog(ui::Desktop& desktop) {
    CreateDialog d;
    d.form = &desktop.addForm(
        std::make_unique<ui::Form>("Create", "Transfer Ship Data", Rect{6, 17, 14, 43}));
    ui::Form& f = *d.form;
    f.add<ui::Label>("Label2", Rect{1, 1, 1, 16}, " Standard Ship:", vga::Blue);
    d.lbStdShips = &f.add<ui::ListBox>("lbStdShips", Rect{2, 1, 7, 20});
    // Tab order differs from the order of creation: standard list, OK, Cancel, then the
    // user-defined list.
    d.lbStdShips->tabIndex = 0;
    f.add<ui::Label>("Label1", Rect{1, 24, 1, 16}, " User Def Ship:", vga::Blue);
    d.lbUserDefShip = &f.add<ui::ListBox>("lbUserDefShip", Rect{2, 28, 7, 9});
    d.lbUserDefShip->tabIndex = 3;
    // The three arrows are stacked in one column, at rows 3, 5 and 7. transferCraft compares the
    // middle one's caption with " -->" to choose the direction.
    d.directionLeftLabel = &f.add<ui::Label>("lbDirInd1", Rect{3, 22, 1, 5}, " -->", vga::Yellow);
    d.directionLabel = &f.add<ui::Label>("lbDirInd", Rect{5, 22, 1, 5}, " -->", vga::Yellow);
    d.directionRightLabel = &f.add<ui::Label>("lbDirInd2", Rect{7, 22, 1, 5}, " -->", vga::Yellow);
    d.cbCreateOK = &f.add<ui::CommandButton>("cbCreateOK", Rect{9, 11, 3, 10}, "&OK");
    d.cbCreateOK->tabIndex = 1;
    d.cbCreateCancel = &f.add<ui::CommandButton>("cbCreateCancel", Rect{9, 22, 3, 10}, "&Cancel");
    d.cbCreateCancel->tabIndex = 2;
    f.defaultButton = d.cbCreateOK;
    f.cancelButton = d.cbCreateCancel;
    return d;
}

}  // namespace velkaro::transfer
