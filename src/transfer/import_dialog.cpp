/*
 * Builds the import form in two like halves, source on the left and destination 22 columns further
 * right, with the buttons beside them. The controls belong to the form and the form goes to the
 * desktop; the returned struct only points at them. Nothing reacts yet: attachImportHandlers links
 * the lists and buttons afterwards.
 */
#include "transfer/import_dialog.hpp"

#include <memory>
#include <utility>

#include "ui/label.hpp"

namespace velkaro::transfer {

using ui::Rect;

namespace {

// Adds a control and sets its tab index in one expression. The first constructor argument is the
// control's name; all are forwarded unchanged, so `fs` still arrives as a reference.
template <class T, class... Args>
T& control(ui::Form& f, int tab, Args&&... args) {
    T& c = f.add<T>(std::forward<Args>(args)...);
    c.tabIndex = tab;
    return c;
}

}  // namespace

ImportDialog buildImportDialog(ui::Desktop& desktop, platform::FileSystem& fs,
                               const std::string& folder) {
    ImportDialog d;
    d.form = &desktop.addForm(
        std::make_unique<ui::Form>("Import", "Import Ship Data", Rect{2, 12, 22, 58}));
    ui::Form& f = *d.form;

    f.add<ui::Label>("Label1", Rect{1, 2, 1, 14}, " Source File:");
    d.tbSrcFileName = &control<ui::TextBox>(f, 0, "tbSrcFileName", Rect{2, 2, 3, 19});
    f.add<ui::Label>("Label3", Rect{5, 2, 1, 12}, " Src Drive:");
    d.SrcDrive = &control<ui::DriveList>(f, 1, "SrcDrive", Rect{5, 15, 1, 6}, fs, folder);
    d.SrcDir = &control<ui::DirectoryList>(f, 2, "SrcDir", Rect{6, 2, 6, 19}, fs, folder);
    d.lbSrcFiles =
        &control<ui::FileList>(f, 3, "lbSrcFiles", Rect{12, 2, 8, 19}, fs, folder, "*.*");

    // Tab indexes continue at 4, so Tab leaves the source half before entering this one.
    f.add<ui::Label>("Label2", Rect{1, 24, 1, 12}, " Dest File:");
    d.tbDestFileName = &control<ui::TextBox>(f, 4, "tbDestFileName", Rect{2, 24, 3, 19});
    f.add<ui::Label>("Label4", Rect{5, 24, 1, 13}, " Dest Drive:");
    d.DestDrive = &control<ui::DriveList>(f, 5, "DestDrive", Rect{5, 37, 1, 6}, fs, folder);
    d.DestDir = &control<ui::DirectoryList>(f, 6, "DestDir", Rect{6, 24, 6, 19}, fs, folder);
    d.lbDestFiles =
        &control<ui::FileList>(f, 7, "lbDestFiles", Rect{12, 24, 8, 19}, fs, folder, "*.*");

    d.cbImportOK = &control<ui::CommandButton>(f, 8, "cbImportOK", Rect{2, 45, 3, 10}, "&OK");
    d.cbImportCancel =
        &control<ui::CommandButton>(f, 9, "cbImportCancel", Rect{5, 45, 3, 10}, "&Cancel");
    f.defaultButton = d.cbImportOK;
    f.cancelButton = d.cbImportCancel;
    return d;
}

}  // namespace velkaro::transfer
