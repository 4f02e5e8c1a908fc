/*
 * Builds the pilot form and hands back a struct of plain pointers to its controls. The desktop
 * takes over the form and the form holds the controls, so the pointers serve only while that form
 * exists. No events are wired here: attachPilotHandlers does that afterwards and keeps the address
 * of the struct, which therefore must already be in its final place.
 */
#include "pilots/pilots_dialog.hpp"

#include <memory>

namespace velkaro::pilots {

using ui::Rect;

PilotsDialog buildPilotsDialog(ui::Desktop& desktop, platform::FileSystem& fs,
                               const std::string& folder) {
    PilotsDialog d;
    d.form = &desktop.addForm(
        std::make_unique<ui::Form>("Pilots", "Edit Pilot Data", Rect{4, 15, 18, 52}));
    ui::Form& f = *d.form;

    f.add<ui::Label>("Label1", Rect{1, 1, 1, 15}, " Pilot Roster:");
    d.File1 = &f.add<ui::FileList>("File1", Rect{2, 1, 11, 20}, fs, folder);
    d.File1->setPattern("*.PLT");
    d.File1->tabIndex = 0;

    // Rectangles read row, column, height, width, and those inside a frame count from the frame.
    // The five frames are 3 rows high and start at rows 1, 4, 7, 10 and 13, so the last ends at
    // 16, within the form's 18.
    auto& frame3 = f.add<ui::Frame>("Frame3", Rect{1, 22, 3, 27}, "Tour of Duty Score");
    d.tbTODScore = &f.addTo<ui::TextBox>(frame3, "tbTODScore", Rect{0, 1, 1, 23});
    d.tbTODScore->tabIndex = 1;
    auto& frame4 = f.add<ui::Frame>("Frame4", Rect{4, 22, 3, 27}, "Rank");
    d.coRank = &f.addTo<ui::ComboBox>(frame4, "coRank", Rect{0, 1, 1, 23},
                                      ui::ComboStyle::DropDownCombo);
    d.coRank->tabIndex = 2;
    auto& frame5 = f.add<ui::Frame>("Frame5", Rect{7, 22, 3, 27}, "Rating");
    d.coRating = &f.addTo<ui::ComboBox>(frame5, "coRating", Rect{0, 1, 1, 23},
                                        ui::ComboStyle::DropDownCombo);
    d.coRating->tabIndex = 3;
    // Each Yes/No pair has a frame of its own, so that choosing in one leaves the other pair
    // alone.
    auto& frame1 = f.add<ui::Frame>("Frame1", Rect{10, 22, 3, 27}, "Killed");
    d.obKilledYes = &f.addTo<ui::OptionButton>(frame1, "obKilledYes", Rect{0, 2, 1, 8}, "Yes");
    d.obKilledNo = &f.addTo<ui::OptionButton>(frame1, "obKilledNo", Rect{0, 14, 1, 7}, "No");
    d.obKilledYes->tabIndex = 4;
    d.obKilledNo->tabIndex = 5;
    auto& frame2 = f.add<ui::Frame>("Frame2", Rect{13, 22, 3, 27}, "Captured");
    d.obCapturedYes = &f.addTo<ui::OptionButton>(frame2, "obCapturedYes", Rect{0, 2, 1, 8}, "Yes");
    d.obCapturedNo = &f.addTo<ui::OptionButton>(frame2, "obCapturedNo", Rect{0, 14, 1, 7}, "No");
    d.obCapturedYes->tabIndex = 6;
    d.obCapturedNo->tabIndex = 7;

    // Tab reaches the buttons last, although they sit below the roster.
    d.cbPilotOK = &f.add<ui::CommandButton>("cbPilotOK", Rect{13, 1, 3, 10}, "&OK");
    d.cbPilotOK->tabIndex = 8;
    d.cbPilotCancel = &f.add<ui::CommandButton>("cbPilotCancel", Rect{13, 11, 3, 10}, "&Cancel");
    d.cbPilotCancel->tabIndex = 9;
    f.defaultButton = d.cbPilotOK;
    f.cancelButton = d.cbPilotCancel;
    return d;
}

}  // namespace velkaro::pilots
