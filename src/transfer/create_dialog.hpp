#pragma once
// The form `Create` ("Transfer Ship Data"): a standard craft, a user-defined
// slot, and three arrows showing the direction of the copy.

#include "ui/command_button.hpp"
#include "ui/desktop.hpp"
#include "ui/label.hpp"
#include "ui/list_box.hpp"

namespace velkaro::transfer {

struct CreateDialog {
    ui::Form* form = nullptr;
    ui::ListBox* lbStdShips = nullptr;
    ui::ListBox* lbUserDefShip = nullptr;
    ui::Label* directionLeftLabel = nullptr;
    ui::Label* directionLabel = nullptr;
    ui::Label* directionRightLabel = nullptr;
    ui::CommandButton* cbCreateOK = nullptr;
    ui::CommandButton* cbCreateCancel = nullptr;
};

CreateDialog buildCreateDialog(ui::Desktop& desktop);

}  // namespace velkaro::transfer
