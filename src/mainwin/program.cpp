#include "mainwin/program.hpp"

#include "edit/edit_history.hpp"

namespace velkaro::mainwin {

namespace {

void attachMenuHandlers(Program& p) {
    ShipWindow& w = p.ship;
    ShipView* s = &p.shipView;
    FileView* f = &p.fileView;
    ui::Desktop* desktop = &p.desktop;
    dialogs::FileDialog* open = &p.open;
    dialogs::FileDialog* saveAs = &p.saveAs;
    w.AboutMenu->click = [s] { showAbout(*s); };
    w.FileExit->click = [f] { exitProgram(*f); };
    w.laserOn->click = [s] { settingCommand(*s, Setting::LaserPower, true); };
    w.laserOff->click = [s] { settingCommand(*s, Setting::LaserPower, false); };
    w.projectilesOn->click = [s] { settingCommand(*s, Setting::Projectiles, true); };
    w.projectilesOff->click = [s] { settingCommand(*s, Setting::Projectiles, false); };
    w.timerOn->click = [s] { settingCommand(*s, Setting::MissionTimer, true); };
    w.timerOff->click = [s] { settingCommand(*s, Setting::MissionTimer, false); };
    p.desktop.onExitRequest = [f] { exitProgram(*f); };
    p.desktop.beforeFrame = [s] { showOpenFileName(*s); };
    w.FileOpen->click = [open, desktop] { dialogs::openFileDialog(*open, *desktop); };
    w.FileSave->click = [f] { saveInPlace(*f); };
    w.FileSaveAs->click = [saveAs, desktop] { dialogs::openFileDialog(*saveAs, *desktop); };
}

// The Open dialog's OK. A load that took replaces the table the weapons
// dialogs were filled from: they close as their Cancel does, so nothing of
// an old craft reaches a craft of the new file.
void openOk(FileView& f, weapons::WeaponsView& weapons) {
    if (loadOverlayFile(f)) weapons::closeWeaponsDialogs(weapons);
}

void showHistoryStep(Program& p) {
    showEditedState(p.shipView);
    weapons::refillWeaponsDialogs(p.weaponsView);
}

void attachHistoryKeys(Program& p) {
    Program* program = &p;
    const edit::OpenFile* file = &p.state;
    p.desktop.onUndoRequest = [program] { undoCommand(*program); };
    p.desktop.onRedoRequest = [program] { redoCommand(*program); };
    p.desktop.undoAvailable = [file] { return file->fileLoaded() && file->history.canUndo(); };
    p.desktop.redoAvailable = [file] { return file->fileLoaded() && file->history.canRedo(); };
}

}  // namespace

void undoCommand(Program& p) {
    if (edit::undoStep(p.state)) showHistoryStep(p);
}

void redoCommand(Program& p) {
    if (edit::redoStep(p.state)) showHistoryStep(p);
}

std::unique_ptr<Program> startApp(ui::Desktop& desktop, platform::FileSystem& fs) {
    auto program = std::make_unique<Program>(desktop, fs);
    Program& p = *program;
    ShipWindow& w = p.ship;
    p.ship.form->onLoad = [&desktop, c = &p.choose, pl = &p.pilots, cr = &p.create] {
        prepareMainWindow(desktop, *c, *pl, *cr);
    };
    attachMenuHandlers(p);
    attachHistoryKeys(p);
    attachShipFieldHandlers(p.shipView);
    FileView* f = &p.fileView;
    weapons::WeaponsView* wv = &p.weaponsView;
    dialogs::attachFileDialogHandlers(p.open, desktop, [f, wv] { openOk(*f, *wv); }, true);
    dialogs::attachFileDialogHandlers(p.saveAs, desktop, [f] { saveAs(*f); }, false);
    pilots::attachPilotHandlers(p.pilotView, *w.PilotMenu);

    // A transfer takes the shown craft as the boxes show it, and a transfer
    // onto it shows what it now holds.
    ShipView* s = &p.shipView;
    p.transferView.storeShown = [s] { StoreShipFields(*s); };
    p.transferView.showCraft = [s](int index) { ShowShipFields(*s, index); };
    transfer::attachTransferHandlers(p.transferView, *w.FileShipCreate, *w.FileShipRestore,
                                     *w.FileShipImport);
    // The rack dialog's caption is the long name as the main window shows it.
    p.weaponsView.craftCaption = [tb = w.tbLongName] { return tb->text(); };
    weapons::attachWeaponsHandlers(p.weaponsView, *w.WeaponsMenuChoose, *w.WeaponsRacks1);
    desktop.show(*p.ship.form);
    return program;
}

}  // namespace velkaro::mainwin
