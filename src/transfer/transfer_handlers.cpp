#include "transfer/transfer_handlers.hpp"

#include <string>

#include "edit/craft_transfer.hpp"
#include "ui/message_box.hpp"

namespace velkaro::transfer {

namespace {

constexpr const char* kToUser = " -->";
constexpr const char* kToStandard = " <--";

void openTransfer(TransferView& v, const char* caption, const char* arrow) {
    CreateDialog& d = v.create;
    d.form->ensureLoaded();
    d.form->setCaption(caption);
    for (ui::Label* l : {d.directionLabel, d.directionLeftLabel, d.directionRightLabel}) l->setCaption(arrow);
    v.desktop.show(*d.form);
}

void tell(TransferView& v, const edit::Message& m) {
    v.desktop.messageBox(m.text, ui::msgbox::OkOnly, m.title);
}

}  // namespace

void openStandardToUserTransfer(TransferView& v) {
    openTransfer(v, "Transfer Data to User-Defined Ship", kToUser);
}

void openUserToStandardTransfer(TransferView& v) {
    openTransfer(v, "Transfer Data to Standard Ship", kToStandard);
}

void transferCraft(TransferView& v) {
    CreateDialog& d = v.create;
    const int standard = d.lbStdShips->selectedIndex();
    const int slot = d.lbUserDefShip->selectedIndex() + 1;
    if (standard < 0 || slot < 1) return tell(v, edit::bothShipsMessage());
    // The menu item is enabled only once a file is loaded, and the load keeps
    // the standard list to the release's craft.
    const auto ends = edit::transferEnds(v.file, standard, slot, d.directionLabel->caption() == kToUser);
    if (!ends) return;
    // The shown craft is copied as the user sees it, stored in the same step,
    // and a copy onto it replaces what the boxes show, so that the next store
    // cannot undo it; so does a dialog open for the target. Between two
    // other craft the main window stays as it is.
    std::optional<edit::StoredTexts> shown;
    if (ends->source == v.file.currentShipIndex && v.shownTexts) shown = v.shownTexts();
    edit::transferCraft(v.file, *ends, shown);
    if (ends->target == v.file.currentShipIndex && v.showCraft) v.showCraft(ends->target);
    if (v.showReplaced) v.showReplaced(ends->target);
    v.desktop.hide(*d.form);
    tell(v, edit::transferDoneMessage());
}

void cancelTransfer(TransferView& v) { v.desktop.hide(*v.create.form); }

void attachTransferHandlers(TransferView& v) {
    TransferView* p = &v;
    v.create.cbCreateOK->events.click = [p] { transferCraft(*p); };
    v.create.cbCreateCancel->events.click = [p] { cancelTransfer(*p); };
    attachImportHandlers(v);
}

}  // namespace velkaro::transfer
