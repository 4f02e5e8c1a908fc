#pragma once
// The form `Weapon1` ("Weapon Rack Coordinates"): X, Y, Z and projectile
// count boxes of the twelve racks, the zoom list, Display, OK and Cancel.

#include <array>

#include "edit/rack_store.hpp"
#include "ovl/ship_record.hpp"
#include "ui/combo_box.hpp"
#include "ui/command_button.hpp"
#include "ui/desktop.hpp"
#include "ui/label.hpp"
#include "ui/text_box.hpp"

namespace velkaro::weapons {

struct RackBoxes {
    ui::TextBox* x = nullptr;  // tbXA<n>
    ui::TextBox* y = nullptr;  // tbYA<n>
    ui::TextBox* z = nullptr;  // tbZA<n>
    ui::TextBox* p = nullptr;  // tbPJ<n>, the projectile count
};

struct RackDialog {
    ui::Form* form = nullptr;
    ui::Label* shipNameLabel = nullptr;
    std::array<RackBoxes, ovl::kRackCount> racks{};  // index = rack number
    ui::Frame* zoomFrame = nullptr;
    ui::ComboBox* coZoom = nullptr;
    ui::CommandButton* cbDisplayRacks = nullptr;
    ui::CommandButton* cbWeapon1OK = nullptr;
    ui::CommandButton* cbWeapon1Cancel = nullptr;
    int shipIndex = 0;             // the craft the boxes were filled from
    edit::ShipRackTexts filled{};  // what they were filled with; other texts were typed
};

// The form with its controls; the zoom list is filled by its Load handler,
// which the application attaches.
RackDialog buildRackDialog(ui::Desktop& desktop);

}  // namespace velkaro::weapons
