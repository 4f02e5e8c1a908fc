// The import dialog's handlers: the two groups of lists, OK with its checks
// and confirmation, and Cancel. The work is the core's (edit/import_command.hpp).

#include <optional>
#include <string>
#include <utility>

#include "dialogs/file_lists.hpp"
#include "edit/disk_checks.hpp"
#include "edit/import_command.hpp"
#include "transfer/transfer_handlers.hpp"
#include "ui/message_box.hpp"

namespace velkaro::transfer {

namespace {

constexpr const char* kImportError = "Import Error";

// Changes ASCII a to z only, whatever the locale; bytes from 0x80 up stay as they are.
std::string upperCase(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// The name as the directory lists it, if `name` is there.
std::optional<std::string> lookUp(platform::FileSystem& fs, const std::string& directory,
                                  const std::string& name) {
    return platform::findTypedFile(fs, directory, name);
}

void report(TransferView& v, const std::string& text, const char* title) {
    v.desktop.messageBox(text, ui::msgbox::OkOnly, title);
}

// A problem with one of the two files: its message, and its name box emptied.
void reportFailure(TransferView& v, const edit::ImportFailure& failure) {
    // Only the box of the side that failed is emptied. The form stays open, so the other name is
    // kept for the next try.
    report(v, failure.message.text, failure.message.title.c_str());
    (failure.side == edit::ImportSide::Source ? v.import.tbSrcFileName : v.import.tbDestFileName)
        ->setText("");
}

// The common way out for Cancel and for a refused question: both names are dropped and both file
// lists return to their first entry before the form is hidden.
void resetAndHide(TransferView& v) {
    ImportDialog& d = v.import;
    d.tbSrcFileName->setText("");
    d.tbDestFileName->setText("");
    // An empty list stays without a selection.
    d.lbSrcFiles->setSelectedIndex(0);
    d.lbDestFiles->setSelectedIndex(0);
    v.desktop.hide(*d.form);
}

// The second button, No, is the default, so a hasty Enter does not overwrite anything. An answer
// other than Yes counts as a refusal.
bool confirmed(TransferView& v) {
    return v.desktop.messageBox(
               "Importing ship data will overwrite\r"
               "existing data in destination file\r\r"
               "Are you sure you want to proceed?",
               ui::msgbox::YesNo | ui::msgbox::DefaultButton2,
               "Import Confirmation") == ui::msgbox::Yes;
}

}  // namespace

// The form is loaded before its lists are reread, and the directory lists are reread before the
// file lists that depend on them through chainFileLists.
void openImportDialog(TransferView& v) {
    ImportDialog& d = v.import;
    d.form->ensureLoaded();
    // Files made since the last showing appear; the selected names stay.
    d.SrcDir->refresh();
    d.DestDir->refresh();
    d.lbSrcFiles->refresh();
    d.lbDestFiles->refresh();
    v.desktop.show(*d.form);
}

// Runs in a fixed order: both names given, both files listed, user agrees, files read, changed
// destination confirmed, then written. An early failure returns with the form still open so the
// name can be corrected; a refusal resets and hides it.
void importShipData(TransferView& v) {
    ImportDialog& d = v.import;
    platform::FileSystem& fs = v.fs;
    if (d.tbSrcFileName->text().empty() || d.tbDestFileName->text().empty())
        return report(v, "BOTH filenames must be specified", "Filename Error");
    // The capitals go back into the boxes, and the names are then read from there, so later
    // messages show the same text as the form.
    d.tbSrcFileName->setText(upperCase(d.tbSrcFileName->text()));
    d.tbDestFileName->setText(upperCase(d.tbDestFileName->text()));
    const std::string source = d.tbSrcFileName->text();
    const std::string destination = d.tbDestFileName->text();

    const std::string sourceDir = d.SrcDir->path();
    // The typed name and the listed name are kept apart: paths are built from the name as the
    // directory has it, messages use the typed one. With "Ships.ovl" on disk, typing "ships.ovl"
    // shows "SHIPS.OVL" but opens "Ships.ovl".
    const auto sourceListed = lookUp(fs, sourceDir, source);
    if (!sourceListed) {
        report(v, "Source OVL File Not Found", kImportError);
        d.tbSrcFileName->setText("");
        d.form->setFocus(*d.tbSrcFileName);
        return;
    }
    const std::string destinationDir = d.DestDir->path();
    const auto destinationListed = lookUp(fs, destinationDir, destination);
    if (!destinationListed) {
        report(v, "Destination OVL File Not Found", kImportError);
        d.tbDestFileName->setText("");
        d.form->setFocus(*d.tbDestFileName);
        return;
    }
    if (!confirmed(v)) return resetAndHide(v);

    const std::string sourcePath = platform::joinPath(sourceDir, *sourceListed);
    const std::string destinationPath = platform::joinPath(destinationDir, *destinationListed);
    const edit::ImportRead read = edit::readForImport(fs, sourcePath, destinationPath, source);
    // Notes are shown before the failure is looked at, so they appear even when the import then
    // stops.
    for (const edit::Message& note : read.notes) report(v, note.text, note.title.c_str());
    if (read.failure) return reportFailure(v, *read.failure);
    const bool intoOpenFile = edit::isOpenFile(v.file, fs, destinationPath);
    // The state looked at here is the one the import holds the file to.
    std::optional<platform::FileIdentity> seen;
    // The disk state is compared only when the destination is the file open in the editor. For
    // another file `seen` stays empty and writeImport gets a null pointer in its place.
    if (intoOpenFile && edit::changedOnDisk(v.file, fs, destinationPath, &seen) &&
        v.desktop.messageBox(edit::changedOnDiskQuestion(destination, "Import into it anyway?"),
                             ui::msgbox::YesNo | ui::msgbox::DefaultButton2,
                             "Import Confirmation") != ui::msgbox::Yes)
        return resetAndHide(v);
    // Takes the ships already read into `read.source`; the source path is not passed again.
    if (const auto failure = edit::writeImport(v.file, fs, destinationPath, destination,
                                               read.source, intoOpenFile, seen ? &*seen : nullptr))
        return reportFailure(v, *failure);
    // Unlike a refusal, success leaves both names in their boxes, so the next opening shows them
    // again. The form is hidden before the closing message appears.
    v.desktop.hide(*d.form);
    const edit::Message done = edit::importDoneMessage(source, destination);
    report(v, done.text, done.title.c_str());
}

void cancelImport(TransferView& v) { resetAndHide(v); }

// The handlers keep pointers to `v` and to its import dialog, so both must outlive the form's
// events. Each half is chained separately, which keeps a change of drive or directory on one side
// from moving the other.
void attachImportHandlers(TransferView& v) {
    TransferView* p = &v;
    ImportDialog& d = v.import;
    ImportDialog* dlg = &d;
    dialogs::chainFileLists(*d.SrcDrive, *d.SrcDir, *d.lbSrcFiles);
    dialogs::chainFileLists(*d.DestDrive, *d.DestDir, *d.lbDestFiles);
    // Only a double click takes the name; a click just selects.
    d.lbSrcFiles->events.dblClick = [dlg] {
        dlg->tbSrcFileName->setText(upperCase(dlg->lbSrcFiles->selectedName()));
    };
    d.lbDestFiles->events.dblClick = [dlg] {
        dlg->tbDestFileName->setText(upperCase(dlg->lbDestFiles->selectedName()));
    };
    d.cbImportOK->events.click = [p] { importShipData(*p); };
    d.cbImportCancel->events.click = [p] { cancelImport(*p); };
}

}  // namespace velkaro::transfer
