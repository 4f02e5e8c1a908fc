/*
 * Compares the open file's noted identity with what is on disk, and keeps that identity current
 * after the program's own writes. Recovery of a half-done write goes through holdForReading, whose
 * result becomes a message for the user.
 */
#include "edit/disk_checks.hpp"

namespace velkaro::edit {

bool changedOnDisk(const OpenFile& file, platform::FileSystem& fs, const std::string& path,
                   std::optional<platform::FileIdentity>* seen) {
    const auto now = fs.identify(path);
    // Filled in whatever the answer is, and left empty when the file cannot be identified.
    if (seen) *seen = now;
    return now && file.openFileIdentity && !now->sameStateAs(*file.openFileIdentity);
}

std::string busyText(const std::string& shownName) {
    return shownName + " is being written by another program.";
}

std::string changedOnDiskQuestion(const std::string& shownName, const std::string& question) {
    return shownName + " has changed on disk since it was loaded.\r" + question;
}

void noteOpenFileWritten(OpenFile& file, platform::FileSystem& fs, const std::string& path,
                         std::vector<std::uint8_t> bytes) {
    // Call this after the write has finished: an identity taken earlier would make changedOnDisk
    // report the program's own write.
    file.openFileIdentity = fs.identify(path);
    if (!bytes.empty()) file.fileBytes = std::move(bytes);
}

std::string recoverFile(platform::FileSystem& fs, const std::string& path, platform::Status& failed,
                        std::unique_ptr<platform::FileLock>* reading) {
    platform::ReadHold hold = platform::holdForReading(fs, path);
    // Without `reading` the lock stays in `hold` and goes when this function returns.
    if (reading) *reading = std::move(hold.lock);
    const platform::Recovery& r = hold.recovery;
    failed = r.status;
    std::string note = r.note;
    if (r.restored)
        note = platform::nameOf(path) +
               " was being written when a program stopped.\rIts old contents have been put back." +
               (note.empty() ? "" : "\r" + note);
    return note;
}

bool isOpenFile(const OpenFile& file, platform::FileSystem& fs, const std::string& path) {
    if (!file.fileLoaded()) return false;
    // Equal paths settle it without asking the disk, so this holds even when the file is gone.
    // Otherwise device and inode must both match, which catches another path to the same file.
    if (path == file.path()) return true;
    const auto id = fs.identify(path);
    return id && file.openFileIdentity && id->device == file.openFileIdentity->device &&
           id->inode == file.openFileIdentity->inode;
}

}  // namespace velkaro::edit
