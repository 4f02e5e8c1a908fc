#pragma once
// The handlers of the transfer dialog `Create` and of the import dialog
// `Import`, and the main window's items that open them.

#include <functional>

#include "edit/craft_fields.hpp"
#include "edit/open_file.hpp"
#include "platform/file_system.hpp"
#include "transfer/create_dialog.hpp"
#include "transfer/import_dialog.hpp"
#include "ui/desktop.hpp"

namespace velkaro::transfer {

struct TransferView {
    ui::Desktop& desktop;
    platform::FileSystem& fs;
    edit::OpenFile& file;
    CreateDialog& create;
    ImportDialog& import;
    // The main window's craft: its boxes as a store takes them (the boxes
    // then show them so), and record `index` shown in them.
    std::function<edit::StoredTexts()> shownTexts;
    std::function<void(int index)> showCraft;
    // The other views bound to record `index` show what it now holds.
    std::function<void(int index)> showReplaced;
};

// Wires both dialogs.
void attachTransferHandlers(TransferView& v);

// Standard to user-defined: caption and " -->" arrows, then shown.
void openStandardToUserTransfer(TransferView& v);
// User-defined to standard: caption and " <--" arrows, then shown.
void openUserToStandardTransfer(TransferView& v);
// The copy in the direction the arrows show, into the in-memory tables only.
void transferCraft(TransferView& v);
// Hides the dialog; the selections stay for the next opening.
void cancelTransfer(TransferView& v);

// Shows the import dialog as it was left (the file lists reread).
void openImportDialog(TransferView& v);
// Checks both names and files, asks, then imports; see import_handlers.cpp.
void importShipData(TransferView& v);
// Empties both name boxes, puts both file lists on their first entry, hides.
void cancelImport(TransferView& v);
// Attaches the import dialog's own handlers (part of attachTransferHandlers).
void attachImportHandlers(TransferView& v);

}  // namespace velkaro::transfer
