#pragma once
// A drive list, a directory list and a file list that move together, as every
// dialog that picks a file on disk has them.

#include "ui/dir_list.hpp"
#include "ui/drive_list.hpp"
#include "ui/file_list.hpp"

namespace velkaro::dialogs {

// Choosing a drive moves the directory list to it, and a new path of the
// directory list becomes the path of the file list. Replaces the Change
// handlers of `drive` and `directory`.
void chainFileLists(ui::DriveList& drive, ui::DirectoryList& directory, ui::FileList& files);

}  // namespace velkaro::dialogs
