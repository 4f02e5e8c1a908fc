#pragma once
// The form `Pilots` ("Edit Pilot Data"): the pilot roster of the working
// directory and the five values of the chosen pilot.

#include <optional>
#include <string>

#include "platform/file_system.hpp"
#include "plt/pilot_file.hpp"
#include "ui/combo_box.hpp"
#include "ui/command_button.hpp"
#include "ui/desktop.hpp"
#include "ui/file_list.hpp"
#include "ui/label.hpp"
#include "ui/option_button.hpp"
#include "ui/text_box.hpp"

namespace velkaro::pilots {

struct PilotsDialog {
    ui::Form* form = nullptr;
    ui::FileList* File1 = nullptr;
    ui::TextBox* tbTODScore = nullptr;
    ui::ComboBox* coRank = nullptr;
    ui::ComboBox* coRating = nullptr;
    ui::OptionButton* obKilledYes = nullptr;
    ui::OptionButton* obKilledNo = nullptr;
    ui::OptionButton* obCapturedYes = nullptr;
    ui::OptionButton* obCapturedNo = nullptr;
    ui::CommandButton* cbPilotOK = nullptr;
    ui::CommandButton* cbPilotCancel = nullptr;
    // A pilot was loaded, or the user edited the values, since the form was
    // last emptied.
    bool loadedOrEdited = false;
    // What OK would have written when the form was last filled from a file,
    // emptied or made: the values differ from it once the user edits them.
    PilotRecord unchangedRecord;
    // The roster name of the file last loaded, for the questions.
    std::string loadedName;
    // The file last loaded and its state then: OK into it once it has
    // changed on disk (the game writes pilot files) asks first.
    std::string loadedPath;
    std::optional<platform::FileIdentity> loadedIdentity;
};

// The roster starts in `folder`.
PilotsDialog buildPilotsDialog(ui::Desktop& desktop, platform::FileSystem& fs,
                               const std::string& folder);

}  // namespace velkaro::pilots
