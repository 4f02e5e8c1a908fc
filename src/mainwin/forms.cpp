/*
 * Builds the forms in one braced initialiser, whose entries C++ evaluates from left to right, so
 * moving an entry means moving its member in Forms too: designators out of declaration order do
 * not compile.
 */
#include "mainwin/forms.hpp"

namespace velkaro::mainwin {

Forms buildForms(ui::Desktop& desktop, platform::FileSystem& fs, const std::string& folder) {
    // Designated in declaration order: the forms are added in this order.
    return {
        .ship = buildShipWindow(desktop),
        .choose = weapons::buildChooseDialog(desktop),
        .pilots = pilots::buildPilotsDialog(desktop, fs, folder),
        .create = transfer::buildCreateDialog(desktop),
        .open = dialogs::buildOpenDialog(desktop, fs, folder),
        .saveAs = dialogs::buildSaveAsDialog(desktop, fs, folder),
        .import = transfer::buildImportDialog(desktop, fs, folder),
        .help = buildHelpWindow(desktop),
        .weapon1 = weapons::buildRackDialog(desktop),
    };
}

}  // namespace velkaro::mainwin
