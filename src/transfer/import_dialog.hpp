#pragma once
// The form `Import` ("Import Ship Data"): a source and a destination overlay
// file, each with its name box and its drive, directory and file lists.

#include "platform/file_system.hpp"
#include "ui/command_button.hpp"
#include "ui/desktop.hpp"
#include "ui/dir_list.hpp"
#include "ui/drive_list.hpp"
#include "ui/file_list.hpp"
#include "ui/text_box.hpp"

namespace velkaro::transfer {

struct ImportDialog {
    ui::Form* form = nullptr;
    ui::TextBox* tbSrcFileName = nullptr;
    ui::DriveList* SrcDrive = nullptr;
    ui::DirectoryList* SrcDir = nullptr;
    ui::FileList* lbSrcFiles = nullptr;
    ui::TextBox* tbDestFileName = nullptr;
    ui::DriveList* DestDrive = nullptr;
    ui::DirectoryList* DestDir = nullptr;
    ui::FileList* lbDestFiles = nullptr;
    ui::CommandButton* cbImportOK = nullptr;
    ui::CommandButton* cbImportCancel = nullptr;
};

// Hidden; the lists start at the working drive and directory.
// Both groups of lists start in `folder`.
ImportDialog buildImportDialog(ui::Desktop& desktop, platform::FileSystem& fs,
                               const std::string& folder);

}  // namespace velkaro::transfer
