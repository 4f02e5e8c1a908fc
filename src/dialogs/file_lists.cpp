/*
 * Passes a choice one way, from drive to directory to files, through plain pointers, so the lists
 * must outlive their handlers.
 */
#include "dialogs/file_lists.hpp"

namespace velkaro::dialogs {

void chainFileLists(ui::DriveList& drive, ui::DirectoryList& directory, ui::FileList& files) {
    ui::DriveList* dr = &drive;
    ui::DirectoryList* dir = &directory;
    ui::FileList* fl = &files;
    drive.events.change = [dr, dir] { dir->setPath(dr->drive()); };
    directory.events.change = [dir, fl] { fl->setPath(dir->path()); };
}

}  // namespace velkaro::dialogs
