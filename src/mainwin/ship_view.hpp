#pragma once
// The main window as a view of the open file: its craft fields, its settings
// and its own commands, and the loading and saving it runs through the file
// dialogs.

#include <functional>

#include "dialogs/file_dialog.hpp"
#include "edit/craft_fields.hpp"
#include "edit/open_file.hpp"
#include "edit/settings.hpp"
#include "mainwin/ship_window.hpp"
#include "weapons/weapons_handlers.hpp"

namespace velkaro::mainwin {

struct ShipView {
    ui::Desktop& desktop;
    edit::OpenFile& file;
    ShipWindow& ship;
    // The weapons and rack dialogs: what is typed in them counts as unsaved.
    weapons::WeaponsView& weapons;
    // What the field boxes were last given; other texts in them were typed.
    edit::CraftTexts shown{};
};

// The main window's own commands.
void showAbout(ShipView& v);

// The craft fields (ship_fields.cpp).
void ShowShipFields(ShipView& v, int index);
void StoreShipFields(ShipView& v);
// The boxes as a store takes them, shown so; nothing is stored.
edit::StoredTexts normaliseShownFields(ShipView& v);
// Craft `index`'s long name as the window shows it: the box's text for the
// craft shown, typing included.
std::string shownLongName(const ShipView& v, int index);
void chooseCraft(ShipView& v);
// The load's way of showing a craft: the text fields with all their bytes.
void showShipFieldsAsStored(ShipView& v, int index);
// The save's way of taking the boxes over: the long name NUL-filled.
void takeOverShownFields(ShipView& v);
void attachShipFieldHandlers(ShipView& v);
// The boxes hold typed text that a store would put into the record.
bool typedTextUnstored(const ShipView& v);

// Changes the file does not hold: the tables, typed text a store would take,
// or text typed in an open weapons or rack dialog.
bool unsavedChanges(const ShipView& v);
// The open file's name, marked while there are unsaved changes.
void showOpenFileName(ShipView& v);

using edit::Setting;
// A setting command of the Options menu: `on` is the state the status label
// is to read (" ON" / " OFF").
void settingCommand(ShipView& v, Setting setting, bool on);
// Status labels in green: the states shown are the ones in the file.
void showSettingsAsInFile(ShipView& v);
// Each status label in yellow while a command set it since the file was
// loaded or written, else in green.
void showSettings(ShipView& v);

// After an undo or redo: the current craft chosen in the list and shown with
// every byte of its texts, as a load shows it, and the settings.
void showEditedState(ShipView& v);

// Loading and saving (file_commands.cpp), with the main window showing the result.
struct FileView {
    ShipView& shipView;
    platform::FileSystem& fs;
    dialogs::FileDialog& open;    // Fopen
    dialogs::FileDialog& saveAs;  // Fsaveas
    // The transfer dialog's list of the loaded release's standard craft.
    ui::ListBox& standardCraft;
};

// With unsaved changes a load asks first; No loads nothing.
bool loadOverlayFile(FileView& v);  // true when the file was loaded
bool saveInPlace(FileView& v);      // true when the file was written
void saveAs(FileView& v);
// Exit: asks, and with unsaved changes offers to save them first (a save
// that does not take does not end the program). With `confirmed` (the user
// has just said to go) only the offer to save is made.
void exitProgram(FileView& v, bool confirmed = false);

}  // namespace velkaro::mainwin
