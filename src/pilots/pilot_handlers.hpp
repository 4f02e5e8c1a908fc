#pragma once
// The handlers of the `Pilots` dialog: Load on a double click in the roster,
// Save on OK (and Enter), Cancel (and Escape). The dialog holds no pilot data
// besides its controls; every Load and Save goes to the file.

#include <cstdint>
#include <string>
#include <string_view>

namespace velkaro::mainwin {
struct App;
}

namespace velkaro::pilots {

struct PilotsDialog;

// Wires the dialog's events and the main window's "Edit Pilot File..." item.
void attachPilotHandlers(mainwin::App& app);

// Shows the dialog and returns at once; the roster is reread, the values kept.
void PilotMenu_Click(mainwin::App& app);
// Load: the file selected in the roster into the controls.
void File1_DblClick(mainwin::App& app);
// Save: the controls into the file selected in the roster, then empty and hide.
void cbPilotOK_Click(mainwin::App& app);
// Cancel: empty and hide; nothing is written.
void cbPilotCancel_Click(mainwin::App& app);

// The score as the score box shows it: " 7", " 0", "-7".
std::string scoreText(std::int32_t score);
// The score a text stands for, rounded half to even and limited to 32 bits.
std::int32_t scoreOf(std::string_view text);

}  // namespace velkaro::pilots
