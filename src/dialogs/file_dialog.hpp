#pragma once
// The two file dialogs, `Fopen` ("Open File...") and `Fsaveas` ("Save File
// As..."): a name box, a drive list, a directory list and a file list, tied
// together, with OK and Cancel. What OK does is the caller's.

#include <functional>

#include "platform/file_system.hpp"
#include "ui/command_button.hpp"
#include "ui/desktop.hpp"
#include "ui/dir_list.hpp"
#include "ui/drive_list.hpp"
#include "ui/file_list.hpp"
#include "ui/label.hpp"
#include "ui/text_box.hpp"

namespace velkaro::dialogs {

struct FileDialog {
    ui::Form* form = nullptr;
    ui::TextBox* tbFilename = nullptr;
    ui::DriveList* Drive1 = nullptr;
    ui::DirectoryList* Dir1 = nullptr;
    ui::FileList* File1 = nullptr;
    ui::CommandButton* ok = nullptr;      // cbFOOK / cbFSAOK
    ui::CommandButton* cancel = nullptr;  // cbFOCancel / cbFSACancel
};

// Each starts in `folder` and keeps its own folder from then on.
FileDialog buildOpenDialog(ui::Desktop& desktop, platform::FileSystem& fs,
                           const std::string& folder);
FileDialog buildSaveAsDialog(ui::Desktop& desktop, platform::FileSystem& fs,
                             const std::string& folder);

// The handlers both dialogs share: the drive list moves the directory list,
// the directory list moves the file list, a click on a file copies its name
// into the name box, Enter and Esc in the name box run OK and Cancel, and
// Cancel empties the box and hides the dialog. A double click on a file runs
// OK too when `doubleClickRunsOk` (the Open dialog).
void attachFileDialogHandlers(FileDialog& d, ui::Desktop& desktop, std::function<void()> onOk,
                              bool doubleClickRunsOk);

// Refreshes the file list, then shows the dialog with the focus in the name
// box.
void openFileDialog(FileDialog& d, ui::Desktop& desktop);

}  // namespace velkaro::dialogs
