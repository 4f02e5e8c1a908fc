// Loading an overlay file through the Open dialog, and saving it in place or
// under a new name through the Save As dialog.

#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "mainwin/app.hpp"
#include "mainwin/open_file_checks.hpp"
#include "ovl/craft_names.hpp"
#include "ovl/overlay_file.hpp"

namespace velkaro::mainwin {

namespace {

constexpr const char* kLoadTitle = "Version Info...";
constexpr const char* kSaveTitle = "Save Changes...";
constexpr const char* kSaveAsTitle = "Save File As...";
constexpr int kOkBox = ui::msgbox::OkOnly;

std::string upperCase(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

void setStatusLabel(ui::Label& label, bool on, ui::Colour colour) {
    label.setCaption(on ? " ON" : " OFF");
    label.setForeColour(colour);
}

// Status labels in green: the states shown are the ones in the file.
void showSettingsAsInFile(App& app) {
    const ovl::SettingFlags& s = app.state.settings;
    setStatusLabel(*app.ship.laULStatus, s.unlimitedLaserPower, ui::vga::Green);
    setStatusLabel(*app.ship.laUPStatus, s.unlimitedProjectiles, ui::vga::Green);
    setStatusLabel(*app.ship.laUTStatus, !s.missionTimerDisabled, ui::vga::Green);
}

void fillShipLists(App& app, const ovl::GameVersion& version) {
    ui::ListBox& list = *app.ship.lbShips;
    list.clear();
    int pos = 0;
    for (const std::string& name : ovl::craftListNames(version)) list.addItem(name, pos++);
    list.setSelectedIndex(-1);
    list.setTopIndex(0);

    // The transfer dialog lists the standard craft of the loaded release.
    ui::ListBox& standard = *app.create.lbStdShips;
    const int standardCount = version.standardShipCount;
    while (standard.itemCount() > standardCount) standard.removeItem(standard.itemCount() - 1);
    for (int i = standard.itemCount(); i < standardCount; ++i)
        standard.addItem(std::string(ovl::craftName(version, i)), i);
}

std::string openFilePath(const App& app) {
    return platform::joinPath(app.state.openFileDirectory, app.state.openFileListedName);
}

ovl::OverlayContents contentsOf(const ProgramState& s) {
    return {s.version, s.ships, s.racks, s.settings};
}

}  // namespace

void loadOverlayFile(App& app) {
    dialogs::FileDialog& d = app.open;
    d.tbFilename->setText(upperCase(d.tbFilename->text()));
    const std::string name = !d.tbFilename->text().empty() ? d.tbFilename->text()
                                                          : d.File1->selectedName();
    const std::string directory = d.Dir1->path();
    app.fs.setCurrentDirectory(directory);

    auto giveUp = [&](const std::string& message) {
        app.desktop.messageBox(message, kOkBox, kLoadTitle);
        d.tbFilename->setText("");
    };

    const auto listed = platform::findTypedFile(app.fs, directory, name);
    if (!listed) return giveUp("OVL File Not Found");

    const std::string path = platform::joinPath(directory, *listed);
    platform::Status recovery;
    const std::string putBack = recoverFile(app, path, recovery);
    if (!recovery) return giveUp("Cannot load " + upperCase(name) + ":\r" + recovery.message);
    if (!putBack.empty()) app.desktop.messageBox(putBack, kOkBox, kLoadTitle);
    // Noted before the read: a change in between makes a save ask, never the other way.
    std::optional<platform::FileIdentity> identity = app.fs.identify(path);
    ovl::ReadOutcome read = ovl::readOverlayFile(app.fs, path);
    switch (read.problem) {
        case ovl::ReadProblem::None: break;
        case ovl::ReadProblem::NotRecognised: return giveUp("Invalid .OVL File");
        default:
            return giveUp("Cannot load " + upperCase(name) + ":\r" + read.reason +
                          "\rThe file was not changed.");
    }

    const ovl::GameVersion& version = *read.contents.version;
    fillShipLists(app, version);
    app.desktop.hide(*d.form);

    ProgramState& s = app.state;
    s.version = &version;
    s.ships = std::move(read.contents.ships);
    s.racks = std::move(read.contents.racks);
    s.settings = read.contents.settings;
    s.openFileName = upperCase(name);
    s.openFileListedName = *listed;
    s.openFileDirectory = directory;
    s.currentShipIndex = 0;
    s.fileBytes = std::move(read.fileBytes);
    s.openFileIdentity = identity;

    showSettingsAsInFile(app);
    showShipFieldsAsStored(app, 0);
    app.ship.lbFileVersion->setCaption(std::string(version.versionLabel));
    app.ship.lbOpenFile->setCaption(s.openFileName);
    for (ui::MenuItem* m : {app.ship.WeaponsMenu, app.ship.OptionsMenu, app.ship.FileSave,
                            app.ship.FileSaveAs, app.ship.FileShipTransfer})
        m->enabled = true;
    d.tbFilename->setText("");
}

void saveInPlace(App& app) {
    if (!app.state.fileLoaded()) return;
    takeOverShownFields(app);
    if (app.desktop.messageBox("About to save changes!\r     Are you sure?    ",
                               ui::msgbox::YesNo | ui::msgbox::DefaultButton2,
                               kSaveTitle) != ui::msgbox::Yes)
        return;
    const std::string path = openFilePath(app);
    const std::string& name = app.state.openFileName;
    if (!confirmedIfChangedOnDisk(app, path, name, "Save over it?", kSaveTitle)) return;
    platform::WriteOutcome out;
    std::vector<std::uint8_t> written;
    ovl::writeOverlayFile(app.fs, path, contentsOf(app.state), &out, &written);
    // Whatever the file holds now, other than a state unknown, is this program's doing.
    if (out.ok() || out.state != platform::DiskState::Unknown)
        noteOpenFileWritten(app, path,
                            out.ok() || out.state == platform::DiskState::OldOrNew ||
                                    out.state == platform::DiskState::New
                                ? std::move(written)
                                : std::vector<std::uint8_t>{});
    if (!out.ok()) {
        app.desktop.messageBox("Could not save " + name + ":\r" + out.status.message +
                                   platform::afterFailedWrite(out, "\rNothing was changed in the file."),
                               kOkBox, kSaveTitle);
        return;
    }
    showSettingsAsInFile(app);
}

void saveAs(App& app) {
    if (!app.state.fileLoaded()) return;
    dialogs::FileDialog& d = app.saveAs;
    // Blanks around a name are never part of it; blanks alone name nothing.
    std::string typed = d.tbFilename->text();
    typed.erase(0, typed.find_first_not_of(' '));
    typed.erase(typed.find_last_not_of(' ') + 1);
    if (typed.empty()) return;
    d.tbFilename->setText(upperCase(typed));
    const std::string name = d.tbFilename->text();
    const std::string directory = d.Dir1->path();
    app.fs.setCurrentDirectory(directory);

    auto refuse = [&](const std::string& why) {
        app.desktop.messageBox("Cannot save as " + name + ":\r" + why, kOkBox, kSaveAsTitle);
    };
    if (!platform::isPlainFileName(name))
        return refuse("a file name cannot hold a drive, a directory or wildcards.");
    if (app.fs.findFile(directory, name))
        return refuse("a file of that name is already in " + directory + ".");

    // From the bytes loaded, not the file on disk: that may be gone by now.
    takeOverShownFields(app);
    ProgramState& s = app.state;
    std::vector<std::uint8_t> bytes = ovl::overlayBytesWith(s.fileBytes, contentsOf(s));
    // The permissions of the open file as they are now, if it is still there.
    platform::FileIdentity like;
    like.mode = s.openFileIdentity ? s.openFileIdentity->mode : 0644;
    if (const auto now = app.fs.identify(openFilePath(app));
        now && s.openFileIdentity && now->inode == s.openFileIdentity->inode &&
        now->device == s.openFileIdentity->device)
        like.mode = now->mode;
    const platform::WriteOutcome out =
        platform::createWithContents(app.fs, directory, name, bytes, like);
    if (!out.ok()) {
        app.desktop.messageBox("Could not save " + name + ":\r" + out.status.message +
                                   platform::afterFailedWrite(out, "\rNo file was changed."),
                               kOkBox, kSaveAsTitle);
        return;
    }

    s.openFileName = name;
    s.openFileListedName = name;
    s.openFileDirectory = directory;
    noteOpenFileWritten(app, platform::joinPath(directory, name), std::move(bytes));
    app.desktop.hide(*d.form);
    app.ship.lbOpenFile->setCaption(name);
    d.tbFilename->setText("");
    showSettingsAsInFile(app);
}

}  // namespace velkaro::mainwin
