#pragma once
// The handlers of the `Pilots` dialog: Load on a double click in the roster,
// Save on OK (and Enter), Cancel (and Escape). The dialog holds no pilot data
// besides its controls; every Load and Save goes to the file.

#include "pilots/pilots_dialog.hpp"
#include "platform/file_system.hpp"
#include "ui/desktop.hpp"

namespace velkaro::pilots {

struct PilotView {
    ui::Desktop& desktop;
    platform::FileSystem& fs;
    PilotsDialog& dialog;
};

// Wires the dialog's events.
void attachPilotHandlers(PilotView& v);

// Shows the dialog and returns at once; the roster is reread, the values kept.
void openPilotDialog(PilotView& v);
// Load: the file selected in the roster into the controls.
void loadPilotFromRoster(PilotView& v);
// Save: the controls into the file selected in the roster, then empty and hide.
void savePilotDialog(PilotView& v);
// Cancel: empty and hide; nothing is written.
void cancelPilotDialog(PilotView& v);

// The values shown would write something else than they did when the form
// was last loaded or emptied: the user's edits, which OK has not stored.
bool pilotEditsUnsaved(const PilotsDialog& d);
// Before unsaved edits would go: asks, No the default. True when there are
// none or the user lets them go; after a No the dialog is shown, its values
// kept.
bool pilotEditsMayGo(PilotView& v);

}  // namespace velkaro::pilots
