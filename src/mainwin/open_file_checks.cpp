/*
 * Compares a file on disk with the identity kept in the program state, so that a save or import
 * can tell whether it is about to write over the open file or over someone else's change.
 */
#include "mainwin/open_file_checks.hpp"

namespace velkaro::mainwin {

bool confirmedIfChangedOnDisk(App& app, const std::string& path, const std::string& shownName,
                              const std::string& question, const char* title) {
    const ProgramState& s = app.state;
    const auto now = app.fs.identify(path);
    // A file that is gone is reported by the write itself.
    if (!now || !s.openFileIdentity || now->sameStateAs(*s.openFileIdentity)) return true;
    // The second button, No, is the default, so pressing Enter without reading does not write over
    // the file.
    return app.desktop.messageBox(
               shownName + " has changed on disk since it was loaded.\r" + question,
               ui::msgbox::YesNo | ui::msgbox::DefaultButton2, title) == ui::msgbox::Yes;
}

// To be called after the write: with the old identity kept, the program's own write would look
// like a change on disk at the next save.
void noteOpenFileWritten(App& app, const std::string& path, std::vector<std::uint8_t> bytes) {
    app.state.openFileIdentity = app.fs.identify(path);
    if (!bytes.empty()) app.state.fileBytes = std::move(bytes);
}

std::string recoverFile(App& app, const std::string& path, platform::Status& failed) {
    const platform::Recovery r = platform::recoverInterruptedWrite(app.fs, path);
    failed = r.status;
    if (!r.restored) return {};
    return platform::nameOf(path) +
           " was being written when a program stopped.\rIts old contents have been put back.";
}

bool isOpenFile(const App& app, const std::string& path) {
    const ProgramState& s = app.state;
    if (!s.fileLoaded()) return false;
    if (path == platform::joinPath(s.openFileDirectory, s.openFileListedName)) return true;
    // Another spelling of the path or a link still gives the same device and inode. The rest of
    // the identity is left out, so a file changed in place still counts as the open one.
    const auto id = app.fs.identify(path);
    return id && s.openFileIdentity && id->device == s.openFileIdentity->device &&
           id->inode == s.openFileIdentity->inode;
}

}  // namespace velkaro::mainwin
