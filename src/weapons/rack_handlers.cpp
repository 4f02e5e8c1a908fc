// The weapon rack coordinates dialog and its Display button.

#include <cstdint>
#include <limits>
#include <string>

#include "mainwin/app.hpp"
#include "mainwin/numeric_text.hpp"
#include "weapons/rack_display.hpp"
#include "weapons/weapons_handlers.hpp"

namespace velkaro::weapons {

namespace {

using mainwin::NumericValue;

constexpr long long kFieldMin = std::numeric_limits<std::int16_t>::min();
constexpr long long kFieldMax = std::numeric_limits<std::int16_t>::max();
constexpr double kMostProjectiles = 255;

// The racks of the craft the boxes were filled from, whichever the main
// window shows now; none when the table no longer holds that craft.
ovl::ShipRacks* dialogRacks(mainwin::App& app) {
    const auto index = static_cast<std::size_t>(app.weapon1.shipIndex);
    if (!app.state.fileLoaded() || index >= app.state.racks.size()) return nullptr;
    return &app.state.racks[index];
}

// Values outside the 16-bit field are stored as the nearest one it holds.
std::int16_t fieldValue(double value) {
    return static_cast<std::int16_t>(mainwin::toLimitedInteger(value, kFieldMin, kFieldMax));
}

std::int16_t coordinateOf(const ui::TextBox& box) { return fieldValue(NumericValue(box.text())); }

void storeCoordinates(const RackDialog& d, ovl::ShipRacks& racks) {
    for (int r = 0; r < ovl::kRackCount; ++r) {
        const RackBoxes& b = d.racks[static_cast<std::size_t>(r)];
        ovl::RackEntry& e = racks[static_cast<std::size_t>(r)];
        e.x = coordinateOf(*b.x);
        e.y = coordinateOf(*b.y);
        e.z = coordinateOf(*b.z);
    }
}

}  // namespace

void Weapon1_Load(RackDialog& d) {
    for (const char* zoom : {"200x", "100x", "50x", "25x", "10x", "5x", "2x", "1x"})
        d.coZoom->addItem(zoom, 0);
    d.coZoom->setSelectedIndex(0);
}

void rackBox_GotFocus(ui::TextBox& box) { box.setCaret(static_cast<int>(box.text().size())); }

bool rackBox_KeyDown(ui::TextBox& box, int keyCode, int shiftState, double lower) {
    if (keyCode != ui::keycode::Up && keyCode != ui::keycode::Down) return false;
    const int caret = box.caret();
    // Beyond single precision: where OK's store would put the number.
    const mainwin::PastSingle past{static_cast<double>(kFieldMin),
                                   lower < 0 ? static_cast<double>(kFieldMax) : kMostProjectiles};
    box.setText(
        mainwin::StepNumericText(box.text(), keyCode, shiftState, kRackStepMax, lower, past));
    box.setCaret(caret);
    return true;
}

void WeaponsRacks1_Click(mainwin::App& app) {
    if (!app.state.fileLoaded()) return;
    RackDialog& d = app.weapon1;
    d.shipIndex = app.state.currentShipIndex;
    const ovl::ShipRacks& racks = *dialogRacks(app);
    for (int r = 0; r < ovl::kRackCount; ++r) {
        const RackBoxes& b = d.racks[static_cast<std::size_t>(r)];
        const ovl::RackEntry& e = racks[static_cast<std::size_t>(r)];
        b.x->setText(std::to_string(e.x));
        b.y->setText(std::to_string(e.y));
        b.z->setText(std::to_string(e.z));
        b.p->setText(std::to_string(e.projectileCount));
    }
    d.lbShipName->setCaption(app.ship.tbLongName->text());
    app.desktop.show(*d.form);
}

void cbWeapon1OK_Click(mainwin::App& app) {
    RackDialog& d = app.weapon1;
    ovl::ShipRacks* racks = dialogRacks(app);
    if (!racks) return cbWeapon1Cancel_Click(app);
    storeCoordinates(d, *racks);
    for (int r = 0; r < ovl::kRackCount; ++r) {
        const double count = NumericValue(d.racks[static_cast<std::size_t>(r)].p->text());
        (*racks)[static_cast<std::size_t>(r)].projectileCount =
            count > kMostProjectiles ? std::int16_t{255} : fieldValue(count);
    }
    app.desktop.hide(*d.form);
}

void cbWeapon1Cancel_Click(mainwin::App& app) {
    RackDialog& d = app.weapon1;
    for (const RackBoxes& b : d.racks)
        for (ui::TextBox* box : {b.x, b.y, b.z, b.p}) box->setText("");
    app.desktop.hide(*d.form);
}

void cbDisplayRacks_Click(mainwin::App& app) {
    RackDialog& d = app.weapon1;
    ovl::ShipRacks* found = dialogRacks(app);
    if (!found) return cbWeapon1Cancel_Click(app);
    ovl::ShipRacks& racks = *found;
    storeCoordinates(d, racks);
    const float zoom = zoomFactorOf(d.coZoom->text());

    app.desktop.hideAllForms();
    app.desktop.render();
    app.desktop.backend().showPicture(drawRackPicture(racks, zoom));
    app.desktop.showAllForms();
    app.desktop.show(*d.form);
}

}  // namespace velkaro::weapons
