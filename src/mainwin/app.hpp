#pragma once
// The application: its forms, the program state, and the handlers that tie
// them together. Built once; the forms are shown and hidden, never destroyed.

#include <memory>

#include "dialogs/file_dialog.hpp"
#include "mainwin/program_state.hpp"
#include "mainwin/ship_window.hpp"
#include "pilots/pilots_dialog.hpp"
#include "platform/file_system.hpp"
#include "transfer/create_dialog.hpp"
#include "transfer/import_dialog.hpp"
#include "ui/desktop.hpp"
#include "weapons/choose_dialog.hpp"
#include "weapons/rack_dialog.hpp"

namespace velkaro::mainwin {

struct App {
    App(ui::Desktop& d, platform::FileSystem& f) : desktop(d), fs(f) {}
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    ui::Desktop& desktop;
    platform::FileSystem& fs;
    ProgramState state;

    ShipWindow ship;
    weapons::ChooseDialog choose;
    weapons::RackDialog weapon1;  // built by weapons::attachWeaponsHandlers
    pilots::PilotsDialog pilots;
    transfer::CreateDialog create;
    transfer::ImportDialog import;  // built by transfer::attachTransferHandlers
    dialogs::FileDialog open;    // Fopen
    dialogs::FileDialog saveAs;  // Fsaveas
};

// Builds every form, attaches the handlers and shows the main window (which
// runs its start-up procedure).
std::unique_ptr<App> startApp(ui::Desktop& desktop, platform::FileSystem& fs);

// Handlers of the main window's own commands.
void Ship_Load(App& app);
void AboutMenu_Click(App& app);
void FileExit_Click(App& app);

// The main window's fields (ship_fields.cpp).
void ShowShipFields(App& app, int index);
void StoreShipFields(App& app);
void lbShips_Click(App& app);
// The load's way of showing a craft: the text fields with all their bytes.
void showShipFieldsAsStored(App& app, int index);
// The save's way of taking the boxes over: the long name NUL-filled.
void takeOverShownFields(App& app);
void storeBoxesIntoRecord(App& app, const std::string& longNameBytes);
void attachShipFieldHandlers(App& app);

// Loading and saving (file_commands.cpp).
void loadOverlayFile(App& app);
void saveInPlace(App& app);
void saveAs(App& app);

enum class Setting { LaserPower, Projectiles, MissionTimer };
// A setting command of the Options menu: `on` is the state the status label
// is to read (" ON" / " OFF").
void settingCommand(App& app, Setting setting, bool on);

}  // namespace velkaro::mainwin
