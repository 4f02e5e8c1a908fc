/*
 * Loads an overlay file into the caller's OpenFile, writes it back in place, or writes it out as a
 * new file. Loading fills the tables, the raw bytes and the disk identity; both saves build their
 * bytes from those tables and then refresh what is noted about the file through
 * noteOpenFileWritten and noteTablesInFile. Failures come back as text for the user, with \r
 * between its lines, and not as exceptions. saveAs checks no name itself: saveAsName and
 * saveAsRefusal are separate steps for its caller to run first.
 */
#include "edit/file_commands.hpp"

#include <cctype>
#include <utility>
#include <vector>

#include "edit/disk_checks.hpp"
#include "edit/file_writes.hpp"
#include "ovl/overlay_file.hpp"

namespace velkaro::edit {

std::string upperCase(std::string s) {
    // The inner cast keeps bytes from 0x80 up out of toupper as negative values, for which its
    // behaviour is undefined where char is signed.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

LoadResult loadOverlay(OpenFile& file, platform::FileSystem& fs, const std::string& directory,
                       const std::string& name) {
    LoadResult result;
    // The directory's own spelling builds the path, while messages and openFileName use the
    // requested name in upper case; the two may differ in case.
    const auto listed = platform::findTypedFile(fs, directory, name);
    if (!listed) {
        result.failure = "OVL File Not Found";
        return result;
    }
    const std::string path = platform::joinPath(directory, *listed);
    platform::Status recovery;
    std::unique_ptr<platform::FileLock> reading;
    // The note is stored before the status is looked at, so it reaches the caller even when the
    // load fails further on. The lock is kept in `reading` until both the identity and the bytes
    // have been taken, so that they describe the same file.
    result.putBackNote = recoverFile(fs, path, recovery, &reading);
    if (!recovery) {
        result.failure =
            "Cannot load " + upperCase(name) + ":\r" +
            (recovery.error == platform::kFileBusy ? busyText(upperCase(name)) : recovery.message);
        return result;
    }
    // Noted before the read: a change in between makes a save ask, never the other way.
    std::optional<platform::FileIdentity> identity = fs.identify(path);
    ovl::ReadOutcome read = ovl::readOverlayFile(fs, path);
    reading.reset();
    // Each failing case returns before `file` is touched, which is what leaves the open file as it
    // was. Only None goes on to the assignments.
    switch (read.problem) {
        case ovl::ReadProblem::None: break;
        case ovl::ReadProblem::NotRecognised: result.failure = "Invalid .OVL File"; return result;
        default:
            result.failure = "Cannot load " + upperCase(name) + ":\r" + read.reason +
                             "\rThe file was not changed.";
            return result;
    }
    file.version = read.contents.version;
    file.ships = std::move(read.contents.ships);
    file.racks = std::move(read.contents.racks);
    file.settings = read.contents.settings;
    file.openFileName = upperCase(name);
    file.openFileListedName = *listed;
    file.openFileDirectory = directory;
    file.currentShipIndex = 0;
    // Marks and undo steps belong to the tables just replaced; kept, they would apply the previous
    // file's state to this one.
    file.settingMarks = {};
    file.history = {};
    file.fileBytes = std::move(read.fileBytes);
    file.openFileIdentity = identity;
    // Comes after the assignments because it gets nothing but `file`: the tables in it must
    // already be the loaded ones.
    noteTablesInFile(file);
    return result;
}

std::optional<std::string> saveInPlace(OpenFile& file, platform::FileSystem& fs,
                                       const platform::FileIdentity* accepted) {
    const std::string path = file.path();
    platform::WriteOutcome out;
    std::vector<std::uint8_t> written;
    // Noted before the read: the write takes only a file still in this state.
    const std::optional<platform::FileIdentity> readAs =
        accepted ? std::optional(*accepted) : fs.identify(path);
    // When no bytes can be made, the write is skipped, `written` stays empty and out.status
    // carries the reason into the message below.
    if (auto bytes = ovl::overlayBytesOnDisk(fs, path, file.contents(), out.status)) {
        out = writeInPlace(fs, path, *bytes, readAs ? &*readAs : nullptr);
        written = std::move(*bytes);
    }
    // Whatever the file holds now, other than a state unknown, is this program's doing.
    if (out.ok() || out.state != platform::DiskState::Unknown)
        noteOpenFileWritten(file, fs, path,
                            out.ok() || out.state == platform::DiskState::OldOrNew ||
                                    out.state == platform::DiskState::New
                                ? std::move(written)
                                : std::vector<std::uint8_t>{});
    // Stricter than the condition above: after OldOrNew the written bytes are noted, but the
    // tables are not counted as in the file, because the old contents may still be there.
    if (out.ok() || out.state == platform::DiskState::New) noteTablesInFile(file);
    if (out.ok()) return std::nullopt;
    std::string why = out.status.message;
    // The two refusals get their own wording in place of the status message; other failures show
    // that message as it is.
    if (out.refused == platform::Refusal::Busy) why = busyText(file.openFileName);
    if (out.refused == platform::Refusal::Changed)
        why = file.openFileName + " has changed on disk since it was read.";
    return "Could not save " + file.openFileName + ":\r" + why +
           platform::afterFailedWrite(out, "\rNothing was changed in the file.");
}

std::string saveAsName(std::string typed) {
    // Blanks around a name are never part of it; blanks alone name nothing.
    typed.erase(0, typed.find_first_not_of(' '));
    // Only spaces are cut, not tabs: "  new.ovl " becomes "NEW.OVL". With blanks alone the erase
    // above has emptied the string, find_last_not_of gives npos, npos + 1 wraps to 0, and erase(0)
    // on an empty string is valid.
    typed.erase(typed.find_last_not_of(' ') + 1);
    return upperCase(std::move(typed));
}

std::optional<std::string> saveAsRefusal(platform::FileSystem& fs, const std::string& directory,
                                         const std::string& name) {
    const std::string head = "Cannot save as " + name + ":\r";
    // Checked before the lookup, so findFile is asked only about a plain name inside `directory`.
    if (!platform::isPlainFileName(name))
        return head + "a file name cannot hold a drive, a directory or wildcards.";
    if (fs.findFile(directory, name))
        return head + "a file of that name is already in " + directory + ".";
    return std::nullopt;
}

std::optional<std::string> saveAs(OpenFile& file, platform::FileSystem& fs,
                                  const std::string& directory, const std::string& name) {
    // From the bytes loaded, not the file on disk: that may be gone by now.
    std::vector<std::uint8_t> bytes = ovl::overlayBytesWith(file.fileBytes, file.contents());
    // The permissions of the open file as they are now, if it is still there.
    platform::FileIdentity like;
    like.mode = file.openFileIdentity ? file.openFileIdentity->mode : 0644;
    // An inode number is unique only within its device, so both must match. If another file now
    // stands at that path, its mode is ignored and the one noted earlier stays; 0644 serves when
    // no identity was noted.
    if (const auto now = fs.identify(file.path()); now && file.openFileIdentity &&
                                                   now->inode == file.openFileIdentity->inode &&
                                                   now->device == file.openFileIdentity->device)
        like.mode = now->mode;
    const platform::WriteOutcome out = writeNewFile(fs, directory, name, bytes, like);
    if (!out.ok())
        return "Could not save " + name + ":\r" + out.status.message +
               platform::afterFailedWrite(out, "\rNo file was changed.");
    // Reached only after a successful write, so a failed Save As leaves the old file open under
    // its old name.
    file.openFileName = name;
    // The file was created with exactly this spelling, so the listed name needs no lookup as it
    // does in a load.
    file.openFileListedName = name;
    file.openFileDirectory = directory;
    // The written bytes become the noted ones and are moved, so `bytes` must not be used after
    // this.
    noteOpenFileWritten(file, fs, platform::joinPath(directory, name), std::move(bytes));
    noteTablesInFile(file);
    return std::nullopt;
}

std::string discardChangesQuestion(const OpenFile& file) {
    return file.openFileName + " has unsaved changes. Discard them?";
}

std::string saveBeforeExitQuestion(const OpenFile& file) {
    return "Save the changes to " + file.openFileName + " before exiting?";
}

}  // namespace velkaro::edit
