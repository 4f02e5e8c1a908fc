#pragma once
// The handlers of the transfer dialog `Create` and of the import dialog
// `Import`, and the main window's items that open them.

namespace velkaro::mainwin {
struct App;
}

namespace velkaro::transfer {

// Builds the `Import` form and wires both dialogs and the main window's
// FileShipCreate, FileShipRestore and FileShipImport items.
void attachTransferHandlers(mainwin::App& app);

// Standard to user-defined: caption and " -->" arrows, then shown.
void FileShipCreate_Click(mainwin::App& app);
// User-defined to standard: caption and " <--" arrows, then shown.
void FileShipRestore_Click(mainwin::App& app);
// The copy in the direction the arrows show, into the in-memory tables only.
void cbCreateOK_Click(mainwin::App& app);
// Hides the dialog; the selections stay for the next opening.
void cbCreateCancel_Click(mainwin::App& app);

// Shows the import dialog as it was left (the file lists reread).
void FileShipImport_Click(mainwin::App& app);
// Checks both names and files, asks, then imports; see import_handlers.cpp.
void cbImportOK_Click(mainwin::App& app);
// Empties both name boxes, puts both file lists on their first entry, hides.
void cbImportCancel_Click(mainwin::App& app);
// Attaches the import dialog's own handlers (part of attachTransferHandlers).
void attachImportHandlers(mainwin::App& app);

}  // namespace velkaro::transfer
