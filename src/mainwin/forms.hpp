#pragma once
// Every form of the program, built in one step before any view is made from
// them: a view is constructed from references to finished controls.

#include <string>

#include "dialogs/file_dialog.hpp"
#include "mainwin/help_window.hpp"
#include "mainwin/ship_window.hpp"
#include "pilots/pilots_dialog.hpp"
#include "platform/file_system.hpp"
#include "transfer/create_dialog.hpp"
#include "transfer/import_dialog.hpp"
#include "ui/desktop.hpp"
#include "weapons/choose_dialog.hpp"
#include "weapons/rack_dialog.hpp"

namespace velkaro::mainwin {

struct Forms {
    ShipWindow ship;
    weapons::ChooseDialog choose;
    pilots::PilotsDialog pilots;
    transfer::CreateDialog create;
    dialogs::FileDialog open;    // Fopen
    dialogs::FileDialog saveAs;  // Fsaveas
    transfer::ImportDialog import;
    HelpWindow help;
    weapons::RackDialog weapon1;
};

// Adds every form to the desktop, in the order above, and returns them
// whole. The dialogs with folder lists start in `folder`; the main window is
// the desktop's main form.
Forms buildForms(ui::Desktop& desktop, platform::FileSystem& fs, const std::string& folder);

}  // namespace velkaro::mainwin
