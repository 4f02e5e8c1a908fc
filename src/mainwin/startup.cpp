/*
 * Readies the main window's colours and the fixed choices of three dialogs. Control enters at
 * prepareMainWindow, which sets the scheme and then, dialog by dialog, loads the form before
 * filling its lists. Each list item pairs a text with a number, mostly its position from 0. The
 * fillers only add items and never clear a box.
 */
#include <string>

#include "mainwin/program.hpp"
#include "ovl/craft_names.hpp"

namespace velkaro::mainwin {

namespace {

void setColourScheme(ui::ColourScheme& scheme) {
    // Entry numbers of the forms layer's scheme, in the order they are set.
    constexpr int kSettings[][2] = {
        {16, ui::vga::Blue},  {17, ui::vga::White}, {9, ui::vga::LightBlue},
        {10, ui::vga::White}, {0, ui::vga::Red},    {11, ui::vga::LightGrey},
        {12, ui::vga::Black}, {8, ui::vga::Black},
    };
    for (const auto& s : kSettings) scheme.set(s[0], static_cast<ui::Colour>(s[1]));
}

void fillWeaponLists(weapons::ChooseDialog& d) {
    // Per rack number, in this order of boxes.
    const std::array<ui::ComboBox*, 12> rackBoxes = {
        d.rows[0].range, d.rows[0].start, d.rows[1].range, d.rows[1].start,
        d.rows[2].range, d.rows[2].start, d.rows[3].range, d.rows[3].start,
        d.rows[4].range, d.rows[4].start, d.rows[5].range, d.rows[5].start,
    };
    // The item's value is the rack number itself, so rack 3 is shown as " 3" and carries 3 in all
    // twelve boxes.
    for (int rack = 0; rack < 12; ++rack) {
        // Appended, not " " + to_string: GCC 12 at -O3 warns (-Wrestrict) on that.
        std::string item = " ";
        item += std::to_string(rack);
        for (ui::ComboBox* box : rackBoxes) box->addItem(item, rack);
    }

    // The count restarts in each row, so a weapon has the same number in every energy row: "Ion
    // Cannons" is 2.
    for (int i = 0; i < edit::kEnergySlots; ++i) {
        int pos = 0;
        for (const char* name : {"R Lasers", "I Lasers", "Ion Cannons"})
            d.rows[i].type->addItem(name, pos++);
    }
    // Projectile rows follow the energy rows in the same array and number their own list from 0,
    // so a number means a weapon only together with its row's group.
    for (int i = edit::kEnergySlots; i < edit::kWeaponSlots; ++i) {
        int pos = 0;
        for (const char* name : {"Torpedos", "Missiles", "R Tracers", "I Tracers", "Ion Tracers"})
            d.rows[i].type->addItem(name, pos++);
    }
}

void fillPilotLists(pilots::PilotsDialog& d) {
    int pos = 0;
    for (const char* rank :
         {"General", "Commander", "Captain", "Lieutenant", "Flight Officer", "Flight Cadet"})
        d.coRank->addItem(rank, pos++);
    // Without this reset "Top Ace" would carry 6, the count of ranks, instead of 0.
    pos = 0;
    for (const char* rating : {"Top Ace", "Ace", "Veteran", "Officer", "Rookie"})
        d.coRating->addItem(rating, pos++);
}

void fillTransferLists(transfer::CreateDialog& d) {
    // The text counts from 1 and the value from 0: "5" carries 4.
    for (int k = 1; k <= 5; ++k) d.lbUserDefShip->addItem(std::to_string(k), k - 1);
    int pos = 0;
    // Values 0 to 16 match the indexes craftName uses; the B-Wing is not in this table and so is
    // not offered.
    for (std::string_view name : ovl::kStandardCraftNames)
        d.lbStdShips->addItem(std::string(name), pos++);
}

}  // namespace

void prepareMainWindow(ui::Desktop& desktop, weapons::ChooseDialog& choose,
                       pilots::PilotsDialog& pilots, transfer::CreateDialog& create) {
    setColourScheme(desktop.scheme);
    choose.form->ensureLoaded();
    fillWeaponLists(choose);
    pilots.form->ensureLoaded();
    fillPilotLists(pilots);
    create.form->ensureLoaded();
    fillTransferLists(create);
}

}  // namespace velkaro::mainwin
