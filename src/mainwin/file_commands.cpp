// Loading an overlay file through the Open dialog, and saving it in place or
// under a new name through the Save As dialog.

#include <cctype>
#include <string>

#include "mainwin/app.hpp"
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
    label.caption = on ? " ON" : " OFF";
    label.foreColour = colour;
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

// Removes the copy Save As made. Empty when it is gone, else a line for the
// user: a copy left in their directory must not go unmentioned.
std::string removeTemporaryCopy(App& app, const std::string& path) {
    const platform::Status removed = app.fs.remove(path);
    if (removed) return {};
    return "\rThe copy " + path.substr(path.find_last_of('/') + 1) + " is left:\r" +
           removed.message;
}

// Takes the boxes over into the current record, asks if told to, and writes
// everything into `path`. False when nothing was written. A failed write is
// reported with what became of the file; the copy that Save As writes
// (`temporaryCopy`) is removed first.
bool writeShownFile(App& app, const std::string& path, const std::string& shownName, bool askFirst,
                    const char* title, bool temporaryCopy = false) {
    takeOverShownFields(app);
    if (askFirst &&
        app.desktop.messageBox("About to save changes!\r     Are you sure?    ",
                               ui::msgbox::YesNo | ui::msgbox::DefaultButton2,
                               kSaveTitle) != ui::msgbox::Yes)
        return false;
    bool unchanged = true;
    const platform::Status st =
        ovl::writeOverlayFile(app.fs, path, contentsOf(app.state), &unchanged);
    if (!st) {
        // Putting the old bytes back can fail on a disk that stopped writing.
        std::string outcome =
            unchanged ? "\rNothing was changed in the file." : "\rThe file may be partly written.";
        if (temporaryCopy) {
            const std::string left = removeTemporaryCopy(app, path);
            outcome = left.empty() ? "\rNo file was changed." : left;
        }
        app.desktop.messageBox("Could not save " + shownName + ":\r" + st.message + outcome, kOkBox,
                               title);
        return false;
    }
    return true;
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

    ovl::ReadOutcome read = ovl::readOverlayFile(app.fs, platform::joinPath(directory, *listed));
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

    showSettingsAsInFile(app);
    showShipFieldsAsStored(app, 0);
    app.ship.lbFileVersion->caption = std::string(version.versionLabel);
    app.ship.lbOpenFile->caption = s.openFileName;
    for (ui::MenuItem* m : {app.ship.WeaponsMenu, app.ship.OptionsMenu, app.ship.FileSave,
                            app.ship.FileSaveAs, app.ship.FileShipTransfer})
        m->enabled = true;
    d.tbFilename->setText("");
}

void saveInPlace(App& app) {
    if (!app.state.fileLoaded()) return;
    if (writeShownFile(app, openFilePath(app), app.state.openFileName, true, kSaveTitle))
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

    platform::Status why;
    const auto temporary = app.fs.copyToTemporary(openFilePath(app), directory, &why);
    if (!temporary) return refuse("copying " + app.state.openFileName + " failed: " + why.message);
    if (!writeShownFile(app, *temporary, name, false, kSaveAsTitle, true)) return;
    if (platform::Status st =
            app.fs.renameNoReplace(*temporary, platform::joinPath(directory, name));
        !st)
        return refuse(st.message + removeTemporaryCopy(app, *temporary));

    app.state.openFileName = name;
    app.state.openFileListedName = name;
    app.state.openFileDirectory = directory;
    app.desktop.hide(*d.form);
    app.ship.lbOpenFile->caption = name;
    d.tbFilename->setText("");
    showSettingsAsInFile(app);
}

}  // namespace velkaro::mainwin
