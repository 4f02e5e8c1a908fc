#pragma once
// The main window `Ship`: ship list, field boxes, the global settings frame,
// the open-file line and the menu tree.

#include <array>

#include "edit/craft_fields.hpp"
#include "ui/desktop.hpp"
#include "ui/label.hpp"
#include "ui/list_box.hpp"
#include "ui/text_box.hpp"

namespace velkaro::mainwin {

struct ShipWindow {
    ui::Form* form = nullptr;

    ui::ListBox* lbShips = nullptr;
    ui::TextBox* tbShortName = nullptr;
    ui::TextBox* tbLongName = nullptr;
    ui::TextBox* tbCPFileName = nullptr;
    ui::TextBox* tbEnginePower = nullptr;
    ui::TextBox* tbHull = nullptr;
    ui::TextBox* tbFwdShield = nullptr;
    ui::TextBox* tbRearShield = nullptr;
    ui::TextBox* tbSpeed = nullptr;
    ui::TextBox* tbAccel = nullptr;
    ui::TextBox* tbRoll = nullptr;
    ui::TextBox* tbPitch = nullptr;
    // The same boxes in the order of edit::kBoxFields.
    std::array<ui::TextBox*, edit::kBoxCount> fieldBoxes{};
    ui::Frame* settingsFrame = nullptr;
    ui::Label* laserStatus = nullptr;
    ui::Label* projectilesStatus = nullptr;
    ui::Label* timerStatus = nullptr;
    ui::Label* openFileLabel = nullptr;
    ui::Label* versionLabel = nullptr;

    ui::MenuItem* FileMenu = nullptr;
    ui::MenuItem* FileOpen = nullptr;
    ui::MenuItem* FileSave = nullptr;
    ui::MenuItem* FileSaveAs = nullptr;
    ui::MenuItem* FileShipTransfer = nullptr;
    ui::MenuItem* FileShipCreate = nullptr;
    ui::MenuItem* FileShipRestore = nullptr;
    ui::MenuItem* FileShipImport = nullptr;
    ui::MenuItem* PilotMenu = nullptr;
    ui::MenuItem* FileExit = nullptr;
    ui::MenuItem* WeaponsMenu = nullptr;
    ui::MenuItem* WeaponsMenuChoose = nullptr;
    ui::MenuItem* WeaponsRacks1 = nullptr;
    ui::MenuItem* OptionsMenu = nullptr;
    ui::MenuItem* laserMenu = nullptr;
    ui::MenuItem* laserOn = nullptr;
    ui::MenuItem* laserOff = nullptr;
    ui::MenuItem* projectilesMenu = nullptr;
    ui::MenuItem* projectilesOn = nullptr;
    ui::MenuItem* projectilesOff = nullptr;
    ui::MenuItem* timerMenu = nullptr;
    ui::MenuItem* timerOn = nullptr;
    ui::MenuItem* timerOff = nullptr;
    ui::MenuItem* AboutMenu = nullptr;
};

// Builds the form with its controls and menus as they are at start; the
// handlers are attached by the application.
ShipWindow buildShipWindow(ui::Desktop& desktop);

}  // namespace velkaro::mainwin
