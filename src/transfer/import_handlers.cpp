// The import dialog's handlers: the two groups of lists, OK with its checks
// and confirmation, and Cancel. The bytes are import_ships.cpp's work.

#include <optional>
#include <string>
#include <utility>

#include "dialogs/file_lists.hpp"
#include "mainwin/app.hpp"
#include "mainwin/open_file_checks.hpp"
#include "transfer/import_ships.hpp"
#include "transfer/transfer_handlers.hpp"
#include "ui/message_box.hpp"

namespace velkaro::transfer {

namespace {

constexpr const char* kImportError = "Import Error";
constexpr const char* kVersionTitle = "Version Info...";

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

void report(mainwin::App& app, const std::string& text, const char* title) {
    app.desktop.messageBox(text, ui::msgbox::OkOnly, title);
}

// A problem with one of the two files: its message, and its name box emptied.
void reportFileProblem(mainwin::App& app, ui::TextBox& box, ImportProblem problem,
                       const std::string& name, const std::string& what) {
    if (problem == ImportProblem::NotRecognised) {
        report(app, name + " is invalid .OVL File", kVersionTitle);
    } else {
        report(app, what, kImportError);
    }
    box.setText("");
}

void resetAndHide(mainwin::App& app) {
    ImportDialog& d = app.import;
    d.tbSrcFileName->setText("");
    d.tbDestFileName->setText("");
    // An empty list stays without a selection.
    d.lbSrcFiles->setSelectedIndex(0);
    d.lbDestFiles->setSelectedIndex(0);
    app.desktop.hide(*d.form);
}

bool confirmed(mainwin::App& app) {
    return app.desktop.messageBox(
               "Importing ship data will overwrite\r"
               "existing data in destination file\r\r"
               "Are you sure you want to proceed?",
               ui::msgbox::YesNo | ui::msgbox::DefaultButton2,
               "Import Confirmation") == ui::msgbox::Yes;
}

}  // namespace

void FileShipImport_Click(mainwin::App& app) {
    ImportDialog& d = app.import;
    d.form->ensureLoaded();
    // Files made since the last showing appear; the selected names stay.
    d.SrcDir->refresh();
    d.DestDir->refresh();
    d.lbSrcFiles->refresh();
    d.lbDestFiles->refresh();
    app.desktop.show(*d.form);
}

void cbImportOK_Click(mainwin::App& app) {
    ImportDialog& d = app.import;
    platform::FileSystem& fs = app.fs;
    if (d.tbSrcFileName->text().empty() || d.tbDestFileName->text().empty())
        return report(app, "BOTH filenames must be specified", "Filename Error");
    d.tbSrcFileName->setText(upperCase(d.tbSrcFileName->text()));
    d.tbDestFileName->setText(upperCase(d.tbDestFileName->text()));
    const std::string source = d.tbSrcFileName->text();
    const std::string destination = d.tbDestFileName->text();

    const std::string sourceDir = d.SrcDir->path();
    fs.setCurrentDirectory(sourceDir);
    const auto sourceListed = lookUp(fs, sourceDir, source);
    if (!sourceListed) {
        report(app, "Source OVL File Not Found", kImportError);
        d.tbSrcFileName->setText("");
        d.form->setFocus(*d.tbSrcFileName);
        return;
    }
    const std::string destinationDir = d.DestDir->path();
    fs.setCurrentDirectory(destinationDir);
    const auto destinationListed = lookUp(fs, destinationDir, destination);
    if (!destinationListed) {
        report(app, "Destination OVL File Not Found", kImportError);
        d.tbDestFileName->setText("");
        d.form->setFocus(*d.tbDestFileName);
        return;
    }
    fs.setCurrentDirectory(sourceDir);
    if (!confirmed(app)) return resetAndHide(app);

    const std::string sourcePath = platform::joinPath(sourceDir, *sourceListed);
    const std::string destinationPath = platform::joinPath(destinationDir, *destinationListed);
    // What a stopped write left half done is put back before either is read.
    for (const auto& [path, box] :
         {std::pair{sourcePath, d.tbSrcFileName}, std::pair{destinationPath, d.tbDestFileName}}) {
        platform::Status failed;
        const std::string note = mainwin::recoverFile(app, path, failed);
        if (!failed) {
            report(app, "Cannot import:\r" + failed.message + "\rNothing was written.",
                   kImportError);
            box->setText("");
            return;
        }
        if (!note.empty()) report(app, note, kImportError);
    }
    const ImportSource slots = readImportSource(fs, sourcePath);
    if (slots.problem != ImportProblem::None) {
        return reportFileProblem(
            app, *d.tbSrcFileName, slots.problem, source,
            "Cannot import from " + source + ":\r" + slots.reason + "\rNothing was written.");
    }
    // The source is closed; from here on the destination's directory is the working one.
    fs.setCurrentDirectory(destinationDir);
    const bool intoOpenFile = mainwin::isOpenFile(app, destinationPath);
    if (intoOpenFile &&
        !mainwin::confirmedIfChangedOnDisk(app, destinationPath, destination,
                                           "Import into it anyway?", "Import Confirmation"))
        return resetAndHide(app);
    const ImportResult result = writeImportSlots(fs, destinationPath, slots);
    // The program's own import: a later Save writes over it without asking.
    if (intoOpenFile && (result.problem == ImportProblem::None ||
                         result.write.state == platform::DiskState::OldOrNew ||
                         result.write.state == platform::DiskState::New))
        mainwin::noteOpenFileWritten(app, destinationPath, {});
    if (result.problem != ImportProblem::None) {
        const std::string outcome =
            result.problem == ImportProblem::WriteFailed
                ? platform::afterFailedWrite(result.write, "\rNothing was changed in the file.")
                : std::string("\rNothing was changed in the file.");
        return reportFileProblem(
            app, *d.tbDestFileName, result.problem, destination,
            "Cannot import into " + destination + ":\r" + result.reason + outcome);
    }
    app.desktop.hide(*d.form);
    report(app, "Import of " + source + "\rto " + destination + " complete", "Import Ship Data");
}

void cbImportCancel_Click(mainwin::App& app) { resetAndHide(app); }

void attachImportHandlers(mainwin::App& app) {
    mainwin::App* a = &app;
    ImportDialog& d = app.import;
    ImportDialog* dlg = &d;
    app.ship.FileShipImport->click = [a] { FileShipImport_Click(*a); };
    dialogs::chainFileLists(*d.SrcDrive, *d.SrcDir, *d.lbSrcFiles);
    dialogs::chainFileLists(*d.DestDrive, *d.DestDir, *d.lbDestFiles);
    // Only a double click takes the name; a click just selects.
    d.lbSrcFiles->events.dblClick = [dlg] {
        dlg->tbSrcFileName->setText(upperCase(dlg->lbSrcFiles->selectedName()));
    };
    d.lbDestFiles->events.dblClick = [dlg] {
        dlg->tbDestFileName->setText(upperCase(dlg->lbDestFiles->selectedName()));
    };
    d.cbImportOK->events.click = [a] { cbImportOK_Click(*a); };
    d.cbImportCancel->events.click = [a] { cbImportCancel_Click(*a); };
}

}  // namespace velkaro::transfer
