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
    app.desktop.onExitRequest = [a] { FileExit_Click(*a); };
    w.FileOpen->click = [a] { dialogs::openFileDialog(a->open, a->desktop); };
    w.FileSave->click = [a] { saveInPlace(*a); };
    w.FileSaveAs->click = [a] { dialogs::openFileDialog(a->saveAs, a->desktop); };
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

    App* a = app.get();
    app->ship.form->onLoad = [a] { Ship_Load(*a); };
    attachMenuHandlers(*app);
    attachShipFieldHandlers(*app);
    dialogs::attachFileDialogHandlers(app->open, desktop, [a] { loadOverlayFile(*a); }, true);
    dialogs::attachFileDialogHandlers(app->saveAs, desktop, [a] { saveAs(*a); }, false);
    pilots::attachPilotHandlers(*app);
    transfer::attachTransferHandlers(*app);
    weapons::attachWeaponsHandlers(*app);
    desktop.show(*app->ship.form);
    return app;
}

}  // namespace velkaro::mainwin
