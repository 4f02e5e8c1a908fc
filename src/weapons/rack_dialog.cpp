/*
 * Builds the form for editing the coordinates and projectile counts of the racks, and returns
 * pointers to the controls that are used later. The captions come from a fixed table, while the
 * place, name and tab position of each text box are worked out from its rack number. The tab
 * counter runs on from the boxes (0 to 47) through the zoom list and Display to OK and Cancel (48
 * to 51), so the order of these statements is the keyboard order.
 */
#include "weapons/rack_dialog.hpp"

#include <memory>
#include <string>

namespace velkaro::weapons {

using ui::Rect;

namespace {

// Both blocks of racks share these columns. They are ten cells apart and a box is nine wide, which
// leaves one blank cell between neighbours; the last box ends before column 62 of the 65-cell
// form.
constexpr std::array<int, 6> kColumnLeft = {3, 13, 23, 33, 43, 53};

// Position and text of one caption. There is no height, since the loop that adds the labels makes
// each one row high.
struct LabelSpec {
    const char* name;
    int row;
    int col;
    int width;
    const char* caption;
};

// clang-format off
constexpr LabelSpec kLabels[] = {
    {"Label13", 1, 0, 21, " Rack Positions for:"},
    {"Label12", 3, 6, 3, " 0"}, {"Label1", 3, 16, 3, " 1"}, {"Label6", 3, 26, 3, " 2"},
    {"Label7", 3, 36, 3, " 3"}, {"Label8", 3, 46, 3, " 4"}, {"Label9", 3, 56, 3, " 5"},
    {"Label2", 4, 0, 3, " X Axis"}, {"Label3", 5, 0, 3, " Y Axis"},
    {"Label4", 6, 0, 3, " Z Axis"}, {"Label5", 7, 0, 3, " P Ct"},
    {"Label10", 9, 6, 3, " 6"}, {"Label11", 9, 16, 3, " 7"}, {"Label14", 9, 26, 3, " 8"},
    {"Label15", 9, 36, 3, " 9"}, {"Label16", 9, 46, 4, " 10"}, {"Label17", 9, 56, 4, " 11"},
    {"Label24", 10, 0, 3, " X"}, {"Label25", 11, 0, 3, " Y"},
    {"Label26", 12, 0, 3, " Z"}, {"Label27", 13, 0, 3, " P"},
    {"Label18", 15, 5, 12, " X = X axis"}, {"Label19", 15, 19, 12, " Y = Y axis"},
    {"Label20", 15, 33, 12, " Z = Z axis"}, {"Label21", 15, 46, 13, " P = Proj Ct"},
};
// clang-format on

}  // namespace

RackDialog buildRackDialog(ui::Desktop& desktop) {
    RackDialog d;
    d.form = &desktop.addForm(
        std::make_unique<ui::Form>("Weapon1", "Weapon Rack Coordinates", Rect{2, 8, 22, 65}));
    ui::Form& f = *d.form;

    for (const LabelSpec& l : kLabels)
        f.add<ui::Label>(l.name, Rect{l.row, l.col, 1, l.width}, l.caption);
    // Starts at column 21, just where the 21-cell "Rack Positions for:" caption ends, so the two
    // read as one line. It is empty until a craft is shown.
    d.shipNameLabel = &f.add<ui::Label>("lbShipName", Rect{1, 21, 1, 25}, "");

    // Racks 0-5 on rows 4 to 7, racks 6-11 on rows 10 to 13; tab order rack
    // by rack, X, Y, Z, P.
    int tab = 0;
    for (int rack = 0; rack < ovl::kRackCount; ++rack) {
        // Rack 7, for example, gets top 10 and column 7 % 6 = 1, which is cell 13: X is on row 10
        // and the count on row 13.
        const int top = rack < 6 ? 4 : 10;
        const int col = kColumnLeft[static_cast<std::size_t>(rack % 6)];
        const std::string n = std::to_string(rack);
        RackBoxes& b = d.racks[static_cast<std::size_t>(rack)];
        b.x = &f.add<ui::TextBox>("tbXA" + n, Rect{top, col, 1, 9});
        b.y = &f.add<ui::TextBox>("tbYA" + n, Rect{top + 1, col, 1, 9});
        b.z = &f.add<ui::TextBox>("tbZA" + n, Rect{top + 2, col, 1, 9});
        b.p = &f.add<ui::TextBox>("tbPJ" + n, Rect{top + 3, col, 1, 9});
        // Four positions per rack, so rack 7 takes 28 to 31.
        for (ui::TextBox* box : {b.x, b.y, b.z, b.p}) box->tabIndex = tab++;
    }

    d.zoomFrame = &f.add<ui::Frame>("Frame1", Rect{17, 2, 3, 12}, "Zoom Out");
    d.coZoom = &f.addTo<ui::ComboBox>(*d.zoomFrame, "coZoom", Rect{0, 1, 1, 8},
                                      ui::ComboStyle::DropDownList);
    d.coZoom->tabIndex = tab++;
    d.cbDisplayRacks = &f.add<ui::CommandButton>("cbDisplayRacks", Rect{17, 15, 3, 13}, "&Display");
    d.cbDisplayRacks->tabIndex = tab++;
    d.cbWeapon1OK = &f.add<ui::CommandButton>("cbWeapon1OK", Rect{17, 41, 3, 10}, "&OK");
    d.cbWeapon1OK->tabIndex = tab++;
    d.cbWeapon1Cancel =
        &f.add<ui::CommandButton>("cbWeapon1Cancel", Rect{17, 51, 3, 10}, "&Cancel");
    d.cbWeapon1Cancel->tabIndex = tab++;
    f.defaultButton = d.cbWeapon1OK;
    f.cancelButton = d.cbWeapon1Cancel;
    return d;
}

}  // namespace velkaro::weapons
