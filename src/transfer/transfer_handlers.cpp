#include "transfer/transfer_handlers.hpp"

#include <string>

#include "mainwin/app.hpp"
#include "transfer/ship_copy.hpp"
#include "ui/message_box.hpp"

namespace velkaro::transfer {

namespace {

constexpr const char* kToUser = " -->";
constexpr const char* kToStandard = " <--";

void openTransfer(mainwin::App& app, const char* caption, const char* arrow) {
    CreateDialog& d = app.create;
    d.form->ensureLoaded();
    d.form->setCaption(caption);
    for (ui::Label* l : {d.lbDirInd, d.lbDirInd1, d.lbDirInd2}) l->setCaption(arrow);
    app.desktop.show(*d.form);
}

}  // namespace

void FileShipCreate_Click(mainwin::App& app) {
    openTransfer(app, "Transfer Data to User-Defined Ship", kToUser);
}

void FileShipRestore_Click(mainwin::App& app) {
    openTransfer(app, "Transfer Data to Standard Ship", kToStandard);
}

void cbCreateOK_Click(mainwin::App& app) {
    CreateDialog& d = app.create;
    const int standard = d.lbStdShips->selectedIndex();
    const int slot = d.lbUserDefShip->selectedIndex() + 1;
    if (standard < 0 || slot < 1) {
        app.desktop.messageBox("BOTH Ships must be specified", ui::msgbox::OkOnly,
                               "Ship Specification");
        return;
    }
    mainwin::ProgramState& s = app.state;
    // The menu item is enabled only once a file is loaded, and the load keeps
    // the standard list to the release's craft.
    if (!s.fileLoaded() || standard >= s.version->standardShipCount) return;
    const int user = userDefinedRecord(*s.version, slot);
    const bool toUser = d.lbDirInd->caption() == kToUser;
    const int source = toUser ? standard : user;
    const int target = toUser ? user : standard;
    // The shown craft is copied as the user sees it, and a copy onto it
    // replaces what the boxes show, so that the next store cannot undo it.
    // Between two other craft the screen stays as it is.
    if (source == s.currentShipIndex) mainwin::StoreShipFields(app);
    copyShip(s.ships, s.racks, source, target);
    if (target == s.currentShipIndex) mainwin::ShowShipFields(app, target);
    app.desktop.hide(*d.form);
    app.desktop.messageBox("Changes will not take effect\r until file has been saved",
                           ui::msgbox::OkOnly, "Ship Data Transfer");
}

void cbCreateCancel_Click(mainwin::App& app) { app.desktop.hide(*app.create.form); }

void attachTransferHandlers(mainwin::App& app) {
    mainwin::App* a = &app;
    app.ship.FileShipCreate->click = [a] { FileShipCreate_Click(*a); };
    app.ship.FileShipRestore->click = [a] { FileShipRestore_Click(*a); };
    app.create.cbCreateOK->events.click = [a] { cbCreateOK_Click(*a); };
    app.create.cbCreateCancel->events.click = [a] { cbCreateCancel_Click(*a); };

    app.import = buildImportDialog(app.desktop, app.fs);
    attachImportHandlers(app);
}

}  // namespace velkaro::transfer
