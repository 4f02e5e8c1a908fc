#include "mainwin/program.hpp"

#include "edit/edit_history.hpp"
#include "edit/kept_work.hpp"

namespace velkaro::mainwin {

namespace {

// The Open dialog's OK. A load that took replaces the table the weapons
// dialogs were filled from: they close as their Cancel does, so nothing of
// an old craft reaches a craft of the new file.
void openOk(FileView& f, weapons::WeaponsView& weapons) {
    if (loadOverlayFile(f)) weapons::closeWeaponsDialogs(weapons);
}

// Edits in the pilot dialog are asked about first: they go to a file of
// their own, which the offer to save the overlay does not write.
void exitCommand(Program& p) {
    const bool pilotEdits = pilots::pilotEditsUnsaved(p.pilots);
    if (pilotEdits && !pilots::pilotEditsMayGo(p.pilotView)) return;
    exitProgram(p.fileView, pilotEdits);
}

void showHistoryStep(Program& p) {
    showEditedState(p.shipView);
    weapons::refillWeaponsDialogs(p.weaponsView);
}

}  // namespace

bool ProgramCommands::enabled(ui::CommandId id) const {
    const edit::OpenFile& file = p_.state;
    // Typed text is a change an undo takes back, and one after which
    // nothing is left to redo.
    switch (kCommands.at(static_cast<std::size_t>(id)).when) {
        case WhenEnabled::Always: return true;
        case WhenEnabled::FileLoaded: return file.fileLoaded();
        case WhenEnabled::UndoAvailable:
            return file.fileLoaded() && (file.history.canUndo() || typedTextUnstored(p_.shipView));
        case WhenEnabled::RedoAvailable:
            return file.fileLoaded() && file.history.canRedo() && !typedTextUnstored(p_.shipView);
    }
    return false;
}

void ProgramCommands::run(ui::CommandId id) {
    Program& p = p_;
    switch (static_cast<Command>(id)) {
        case Command::Open: return dialogs::openFileDialog(p.open, p.desktop);
        case Command::Save: saveInPlace(p.fileView); return;
        case Command::SaveAs: return dialogs::openFileDialog(p.saveAs, p.desktop);
        case Command::StandardToUser: return transfer::openStandardToUserTransfer(p.transferView);
        case Command::UserToStandard: return transfer::openUserToStandardTransfer(p.transferView);
        case Command::Import: return transfer::openImportDialog(p.transferView);
        case Command::EditPilots: return pilots::openPilotDialog(p.pilotView);
        case Command::ChooseWeapons: return weapons::openWeaponsDialog(p.weaponsView);
        case Command::ConfigureRacks: return weapons::openRackDialog(p.weaponsView);
        case Command::LaserOn: return settingCommand(p.shipView, Setting::LaserPower, true);
        case Command::LaserOff: return settingCommand(p.shipView, Setting::LaserPower, false);
        case Command::ProjectilesOn: return settingCommand(p.shipView, Setting::Projectiles, true);
        case Command::ProjectilesOff:
            return settingCommand(p.shipView, Setting::Projectiles, false);
        case Command::TimerOn: return settingCommand(p.shipView, Setting::MissionTimer, true);
        case Command::TimerOff: return settingCommand(p.shipView, Setting::MissionTimer, false);
        case Command::About: return showAbout(p.shipView);
        case Command::Undo: return undoCommand(p);
        case Command::Redo: return redoCommand(p);
        case Command::Help: return showHelp(p.help, p.desktop);
        case Command::Exit: return exitCommand(p);
    }
}

// Typed text a store would take is a change of its own, stored first: an
// undo then takes it back (a redo brings it again), and a redo finds it
// the newest change, with nothing undone after it.
void undoCommand(Program& p) {
    if (typedTextUnstored(p.shipView)) StoreShipFields(p.shipView);
    if (edit::undoStep(p.state)) showHistoryStep(p);
}

void redoCommand(Program& p) {
    if (typedTextUnstored(p.shipView)) StoreShipFields(p.shipView);
    if (edit::redoStep(p.state)) showHistoryStep(p);
}

std::string keepUnsavedWork(Program& p) {
    if (!p.state.fileLoaded() || !unsavedChanges(p.shipView)) return {};
    weapons::takeWeaponsDialogEdits(p.weaponsView);
    weapons::takeRackDialogEdits(p.weaponsView);
    takeOverShownFields(p.shipView);
    return edit::keepUnsavedWork(p.state, p.fs).message;
}

std::unique_ptr<Program> startApp(ui::Desktop& desktop, platform::FileSystem& fs) {
    auto program = std::make_unique<Program>(desktop, fs);
    Program& p = *program;
    p.ship.form->onLoad = [&desktop, c = &p.choose, pl = &p.pilots, cr = &p.create] {
        prepareMainWindow(desktop, *c, *pl, *cr);
    };
    ShipView* s = &p.shipView;
    p.desktop.beforeFrame = [s] { showOpenFileName(*s); };
    attachShipFieldHandlers(p.shipView);
    FileView* f = &p.fileView;
    weapons::WeaponsView* wv = &p.weaponsView;
    dialogs::attachFileDialogHandlers(
        p.open, desktop, [f, wv] { openOk(*f, *wv); }, true);
    dialogs::attachFileDialogHandlers(
        p.saveAs, desktop, [f] { saveAs(*f); }, false);
    pilots::attachPilotHandlers(p.pilotView);

    // A transfer takes the shown craft as the boxes show it, and a transfer
    // onto it shows what it now holds.
    p.transferView.shownTexts = [s] { return normaliseShownFields(*s); };
    p.transferView.showCraft = [s](int index) { ShowShipFields(*s, index); };
    weapons::WeaponsView* weaponsView = &p.weaponsView;
    p.transferView.showReplaced = [weaponsView](int index) {
        weapons::refillWeaponsDialogs(*weaponsView, index);
    };
    transfer::attachTransferHandlers(p.transferView);
    // The dialogs' captions name the craft by its long name as the main window shows it.
    p.weaponsView.craftCaption = [s](int index) { return shownLongName(*s, index); };
    weapons::attachWeaponsHandlers(p.weaponsView);
    desktop.setCommands(p.commands);
    desktop.show(*p.ship.form);
    return program;
}

}  // namespace velkaro::mainwin
