// Loading an overlay file through the Open dialog, and saving it in place or
// under a new name through the Save As dialog: the core does the work, the
// main window shows what it did.

#include "edit/file_commands.hpp"

#include <string>

#include "edit/disk_checks.hpp"
#include "edit/kept_work.hpp"
#include "mainwin/ship_view.hpp"
#include "ovl/craft_names.hpp"

namespace velkaro::mainwin {

namespace {

constexpr const char* kLoadTitle = "Version Info...";
constexpr const char* kSaveTitle = "Save Changes...";
constexpr const char* kSaveAsTitle = "Save File As...";
constexpr int kOkBox = ui::msgbox::OkOnly;

void fillShipLists(FileView& v, const ovl::GameVersion& version) {
    ui::ListBox& list = *v.shipView.ship.lbShips;
    list.clear();
    int pos = 0;
    for (const std::string& name : ovl::craftListNames(version)) list.addItem(name, pos++);
    list.setSelectedIndex(-1);
    list.setTopIndex(0);

    // The transfer dialog lists the standard craft of the loaded release.
    ui::ListBox& standard = v.standardCraft;
    const int standardCount = version.standardShipCount;
    while (standard.itemCount() > standardCount) standard.removeItem(standard.itemCount() - 1);
    for (int i = standard.itemCount(); i < standardCount; ++i)
        standard.addItem(std::string(ovl::craftName(version, i)), i);
}

// Changes a run that was ended from outside kept for the file just loaded,
// each copy asked about in turn: Yes takes them back as a change of their
// own, No removes them, Cancel (the default, and Escape) keeps them for a
// later load.
void offerKeptWork(FileView& v) {
    ShipView& sv = v.shipView;
    for (const std::string& kept : edit::keptWorkFor(sv.file, v.fs)) {
        const int answer = sv.desktop.messageBox(
            edit::restoreKeptQuestion(sv.file, kept),
            ui::msgbox::YesNoCancel | ui::msgbox::Question | ui::msgbox::DefaultButton3,
            kLoadTitle);
        std::optional<std::string> failure;
        if (answer == ui::msgbox::Yes) {
            failure = edit::restoreKeptWork(sv.file, v.fs, kept);
            if (!failure) showEditedState(sv);
        } else if (answer == ui::msgbox::No) {
            if (auto why = edit::discardKeptWork(v.fs, kept))
                failure = "Cannot discard the changes kept in " + kept + ":\r" + *why;
        }
        if (failure) sv.desktop.messageBox(*failure, kOkBox, kLoadTitle);
    }
}

}  // namespace

bool loadOverlayFile(FileView& v) {
    dialogs::FileDialog& d = v.open;
    ShipView& sv = v.shipView;
    d.tbFilename->setText(edit::upperCase(d.tbFilename->text()));
    const std::string name =
        !d.tbFilename->text().empty() ? d.tbFilename->text() : d.File1->selectedName();
    // No keeps everything: the open file, its history, the dialog as it is.
    if (unsavedChanges(sv) && sv.desktop.messageBox(edit::discardChangesQuestion(sv.file),
                                                    ui::msgbox::YesNo | ui::msgbox::Exclamation |
                                                        ui::msgbox::DefaultButton2,
                                                    kLoadTitle) != ui::msgbox::Yes)
        return false;
    // A load that fails leaves the open file as it was.
    const edit::LoadResult result = edit::loadOverlay(sv.file, v.fs, d.Dir1->path(), name);
    if (!result.putBackNote.empty()) sv.desktop.messageBox(result.putBackNote, kOkBox, kLoadTitle);
    if (result.failure) {
        sv.desktop.messageBox(*result.failure, kOkBox, kLoadTitle);
        d.tbFilename->setText("");
        return false;
    }

    fillShipLists(v, *sv.file.version);
    sv.desktop.hide(*d.form);

    showSettingsAsInFile(sv);
    showShipFieldsAsStored(sv, 0);
    sv.ship.versionLabel->setCaption(std::string(sv.file.version->versionLabel));
    offerKeptWork(v);
    showOpenFileName(sv);
    // What a loaded file enables.
    sv.desktop.commandsChanged();
    d.tbFilename->setText("");
    return true;
}

bool saveInPlace(FileView& v) {
    ShipView& sv = v.shipView;
    if (!sv.file.fileLoaded()) return false;
    takeOverShownFields(sv);
    if (sv.desktop.messageBox("About to save changes!\r     Are you sure?    ",
                              ui::msgbox::YesNo | ui::msgbox::DefaultButton2,
                              kSaveTitle) != ui::msgbox::Yes)
        return false;
    const std::string& name = sv.file.openFileName;
    std::optional<platform::FileIdentity> seen;
    if (edit::changedOnDisk(sv.file, v.fs, sv.file.path(), &seen) &&
        sv.desktop.messageBox(edit::changedOnDiskQuestion(name, "Save over it?"),
                              ui::msgbox::YesNo | ui::msgbox::DefaultButton2,
                              kSaveTitle) != ui::msgbox::Yes)
        return false;
    if (const auto failure = edit::saveInPlace(sv.file, v.fs, seen ? &*seen : nullptr)) {
        sv.desktop.messageBox(*failure, kOkBox, kSaveTitle);
        return false;
    }
    showSettingsAsInFile(sv);
    sv.desktop.showNote("Saved " + name);
    return true;
}

void saveAs(FileView& v) {
    ShipView& sv = v.shipView;
    if (!sv.file.fileLoaded()) return;
    dialogs::FileDialog& d = v.saveAs;
    const std::string name = edit::saveAsName(d.tbFilename->text());
    if (name.empty()) return;
    d.tbFilename->setText(name);
    const std::string directory = d.Dir1->path();
    if (const auto refusal = edit::saveAsRefusal(v.fs, directory, name)) {
        sv.desktop.messageBox(*refusal, kOkBox, kSaveAsTitle);
        return;
    }
    takeOverShownFields(sv);
    if (const auto failure = edit::saveAs(sv.file, v.fs, directory, name)) {
        sv.desktop.messageBox(*failure, kOkBox, kSaveAsTitle);
        return;
    }
    sv.desktop.hide(*d.form);
    showOpenFileName(sv);
    d.tbFilename->setText("");
    showSettingsAsInFile(sv);
    sv.desktop.showNote("Saved " + name);
}

void exitProgram(FileView& v, bool confirmed) {
    ShipView& sv = v.shipView;
    constexpr const char* kExitTitle = "  Exit Velkaro...  ";
    if (unsavedChanges(sv)) {
        const int answer = sv.desktop.messageBox(
            edit::saveBeforeExitQuestion(sv.file),
            ui::msgbox::YesNoCancel | ui::msgbox::Exclamation | ui::msgbox::DefaultButton3,
            kExitTitle);
        // Yes takes what the open dialogs hold as their OKs would, then saves.
        if (answer == ui::msgbox::Yes && !weapons::storeWeaponsDialogEdits(sv.weapons)) return;
        if (answer == ui::msgbox::No || (answer == ui::msgbox::Yes && saveInPlace(v)))
            sv.desktop.quit();
        return;
    }
    const int kind = ui::msgbox::YesNo | ui::msgbox::Information | ui::msgbox::DefaultButton2;
    if (confirmed ||
        sv.desktop.messageBox("      Are you sure?      ", kind, kExitTitle) == ui::msgbox::Yes)
        sv.desktop.quit();
}

}  // namespace velkaro::mainwin
