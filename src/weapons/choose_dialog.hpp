#pragma once
// The form `Choose` ("Weapons To Install"): four energy and two projectile
// weapon rows, the laser link mode, OK and Cancel.

#include <array>

#include "edit/weapons_store.hpp"
#include "ui/check_box.hpp"
#include "ui/combo_box.hpp"
#include "ui/command_button.hpp"
#include "ui/desktop.hpp"
#include "ui/label.hpp"
#include "ui/option_button.hpp"

namespace velkaro::weapons {

struct WeaponRow {
    ui::CheckBox* check = nullptr;
    ui::ComboBox* type = nullptr;
    ui::ComboBox* start = nullptr;  // first rack
    ui::ComboBox* range = nullptr;  // last rack
};

// Rows in screen order: energy slots 1 to 4 (chW1, chW2, chW5, chW6), then
// projectile slots 1 and 2 (chW3, chW4).
inline constexpr int kEnergyRows = edit::kEnergySlots;
inline constexpr int kProjectileRows = edit::kProjectileSlots;
inline constexpr std::array<const char*, 6> kRowIds = {"1", "2", "5", "6", "3", "4"};

struct ChooseDialog {
    ui::Form* form = nullptr;
    std::array<WeaponRow, 6> rows{};
    ui::CommandButton* WeaponsChooseOK = nullptr;
    ui::CommandButton* WeaponsChooseCancel = nullptr;
    ui::Frame* linkModeFrame = nullptr;
    ui::OptionButton* obLL1 = nullptr;
    ui::OptionButton* obLL2 = nullptr;
    ui::OptionButton* obLL4 = nullptr;
    int shipIndex = 0;            // the craft the dialog was last loaded for
    edit::WeaponsEntry filled{};  // the rows as loaded; anything else was typed
};

ChooseDialog buildChooseDialog(ui::Desktop& desktop);

}  // namespace velkaro::weapons
