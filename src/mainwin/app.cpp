/*
 * Builds the main window and the dialogs on the desktop and ties their controls to the program's
 * functions. startApp creates one App, fills in its forms, attaches the handlers and only then
 * shows the main window. Menu clicks and dialog OKs reach the App through the raw pointer their
 * handlers captured, so the App has to live as long as the desktop can still deliver events.
 */
#include "mainwin/app.hpp"
#include "pilots/pilot_handlers.hpp"
#include "weapons/weapons_handlers.hpp"
#include "transfer/transfer_handlers.hpp"

namespace velkaro::mainwin {

namespace {

void attachMenuHandlers(App& app) {
    ShipWindow& w = app.ship;
    App* a = &app;
    w.AboutMenu->click = [a] { AboutMenu_Click(*a); };
    w.FileExit->click = [a] { FileExit_Click(*a); };
    w.WeaponsUnlimLOn->click = [a] { settingCommand(*a, Setting::LaserPower, true); };
    w.WeaponsUnlimLOff->click = [a] { settingCommand(*a, Setting::LaserPower, false); };
    w.WeaponsUnlimPOn->click = [a] { settingCommand(*a, Setting::Projectiles, true); };
    w.WeaponsUnlimPOff->click = [a] { settingCommand(*a, Setting::Projectiles, false); };
    w.OptionsTimerOn->click = [a] { settingCommand(*a, Setting::MissionTimer, true); };
    w.OptionsTimerOff->click = [a] { settingCommand(*a, Setting::MissionTimer, false); };
    // The desktop's exit request runs the same function as the menu's Exit, so both ways out
    // behave alike.
    app.desktop.onExitRequest = [a] { FileExit_Click(*a); };
    w.FileOpen->click = [a] { dialogs::openFileDialog(a->open, a->desktop); };
    w.FileSave->click = [a] { saveInPlace(*a); };
    w.FileSaveAs->click = [a] { dialogs::openFileDialog(a->saveAs, a->desktop); };
}

// The Open dialog's OK. A load that took (the dialog closes) replaces the
// table the weapons dialogs were filled from: they close as their Cancel
// does, so nothing of an old craft reaches a craft of the new file.
void openOk(App& app) {
    // loadOverlayFile returns nothing, so success is read from the dialog going from shown to
    // hidden. Had it been hidden beforehand, finding it hidden afterwards would prove nothing.
    const bool wasShown = app.desktop.isShown(*app.open.form);
    loadOverlayFile(app);
    if (!wasShown || app.desktop.isShown(*app.open.form)) return;
    if (app.desktop.isShown(*app.choose.form)) weapons::WeaponsChooseCancel_Click(app);
    if (app.desktop.isShown(*app.weapon1.form)) weapons::cbWeapon1Cancel_Click(app);
}

}  // namespace

std::unique_ptr<App> startApp(ui::Desktop& desktop, platform::FileSystem& fs) {
    auto app = std::make_unique<App>(desktop, fs);
    app->ship = buildShipWindow(desktop);
    app->choose = weapons::buildChooseDialog(desktop);
    app->pilots = pilots::buildPilotsDialog(desktop, fs);
    app->create = transfer::buildCreateDialog(desktop);
    app->open = dialogs::buildOpenDialog(desktop, fs);
    app->saveAs = dialogs::buildSaveAsDialog(desktop, fs);

    // The App is on the heap, so this address stays valid when the unique_ptr is moved to the
    // caller.
    App* a = app.get();
    app->ship.form->onLoad = [a] { Ship_Load(*a); };
    attachMenuHandlers(*app);
    attachShipFieldHandlers(*app);
    dialogs::attachFileDialogHandlers(app->open, desktop, [a] { openOk(*a); }, true);
    dialogs::attachFileDialogHandlers(app->saveAs, desktop, [a] { saveAs(*a); }, false);
    pilots::attachPilotHandlers(*app);
    transfer::attachTransferHandlers(*app);
    weapons::attachWeaponsHandlers(*app);
    // Showing comes last because it runs onLoad: Ship_Load then finds the forms built and the
    // handlers attached.
    desktop.show(*app->ship.form);
    return app;
}

}  // namespace velkaro::mainwin
