/*
 * Builds the two file dialogs from one shared routine and a table of their differences, then wires
 * and shows them. A builder adds the form to the desktop and returns a FileDialog of plain
 * pointers to the form and its controls. Handlers are attached separately, once that FileDialog
 * has its lasting place, because they keep its address. openFileDialog then loads, refreshes and
 * shows the form each time it is wanted.
 */
#include "dialogs/file_dialog.hpp"

#include <memory>
#include <string>

#include "dialogs/file_lists.hpp"

namespace velkaro::dialogs {

using ui::Rect;

namespace {

// What differs between the two forms; everything else is fixed in `build`. Widths and columns are
// in the units of Rect.
struct Layout {
    const char* formName;
    const char* caption;
    int width;
    const char* driveLabel;  // the names of the labels differ between the two
    const char* filesLabel;
    int filesLabelWidth;
    const char* dirsLabel;
    int dirCol;
    const char* okName;
    const char* cancelName;
};

constexpr Layout kOpen{"Fopen", "Open File...", 63, "Label4", "Label2",
                       8,       "Label3",       25, "cbFOOK", "cbFOCancel"};
constexpr Layout kSaveAs{"Fsaveas", "Save File As...", 61, "Label2",  "Label3",
                         12,        "Label4",          24, "cbFSAOK", "cbFSACancel"};

// Adds the form and its controls without any handlers. Rect takes row, column, height and width:
// OK starts at row 1 and is 3 high, so Cancel follows directly at row 4.
FileDialog build(ui::Desktop& desktop, platform::FileSystem& fs, const std::string& folder,
                 const Layout& l) {
    FileDialog d;
    d.form = &desktop.addForm(
        std::make_unique<ui::Form>(l.formName, l.caption, Rect{4, 10, 16, l.width}));
    ui::Form& f = *d.form;
    f.add<ui::Label>("Label1", Rect{1, 2, 1, 11}, " Filename:");
    d.tbFilename = &f.add<ui::TextBox>("tbFilename", Rect{2, 2, 3, 20});
    d.tbFilename->setTextKind(ui::TextKind::FileName);
    d.tbFilename->tabIndex = 0;
    f.add<ui::Label>(l.driveLabel, Rect{3, 24, 1, 8}, " Drive:");
    // The three lists start from the same `folder`, so they agree before any change handler is
    // attached.
    d.Drive1 = &f.add<ui::DriveList>("Drive1", Rect{3, 33, 1, 6}, fs, folder);
    d.Drive1->tabIndex = 1;
    f.add<ui::Label>(l.filesLabel, Rect{5, 2, 1, l.filesLabelWidth}, " Files:");
    f.add<ui::Label>(l.dirsLabel, Rect{5, 24, 1, 14}, " Directories:");
    d.File1 = &f.add<ui::FileList>("File1", Rect{6, 2, 8, 20}, fs, folder, "*.*");
    d.File1->tabIndex = 2;
    d.Dir1 = &f.add<ui::DirectoryList>("Dir1", Rect{6, l.dirCol, 8, 22}, fs, folder);
    d.Dir1->tabIndex = 3;
    d.ok = &f.add<ui::CommandButton>(l.okName, Rect{1, 48, 3, 10}, "&OK");
    d.ok->tabIndex = 4;
    d.cancel = &f.add<ui::CommandButton>(l.cancelName, Rect{4, 48, 3, 10}, "&Cancel");
    d.cancel->tabIndex = 5;
    f.defaultButton = d.ok;
    f.cancelButton = d.cancel;
    return d;
}

}  // namespace

FileDialog buildOpenDialog(ui::Desktop& desktop, platform::FileSystem& fs,
                           const std::string& folder) {
    FileDialog d = build(desktop, fs, folder, kOpen);
    ui::TextBox* box = d.tbFilename;
    // Captures the box itself, not `d`, which is a local that is gone when the form loads.
    d.form->onLoad = [box] { box->setText(""); };
    return d;
}

FileDialog buildSaveAsDialog(ui::Desktop& desktop, platform::FileSystem& fs,
                             const std::string& folder) {
    return build(desktop, fs, folder, kSaveAs);
}

// `d` must stay at its address for as long as the handlers can run, since they reach the controls
// through it. `onOk` is copied into several handlers and must hold a function: calling an empty
// std::function throws.
void attachFileDialogHandlers(FileDialog& d, ui::Desktop& desktop, std::function<void()> onOk,
                              bool doubleClickRunsOk) {
    FileDialog* dlg = &d;
    ui::Desktop* desk = &desktop;
    auto cancel = [dlg, desk] {
        dlg->tbFilename->setText("");
        desk->hide(*dlg->form);
    };
    chainFileLists(*d.Drive1, *d.Dir1, *d.File1);
    d.File1->events.click = [dlg] { dlg->tbFilename->setText(dlg->File1->selectedName()); };
    d.File1->events.dblClick = [dlg, onOk, doubleClickRunsOk] {
        // The name is set before `onOk` runs, so OK finds the double-clicked file in the box
        // without relying on an earlier click.
        dlg->tbFilename->setText(dlg->File1->selectedName());
        if (doubleClickRunsOk) onOk();
    };
    // Returns true for the two keys dealt with here and false for the rest.
    d.tbFilename->events.keyDown = [onOk, cancel](int keyCode, int) {
        if (keyCode == ui::keycode::Enter) {
            onOk();
            return true;
        }
        if (keyCode == ui::keycode::Escape) {
            cancel();
            return true;
        }
        return false;
    };
    d.ok->events.click = onOk;
    d.cancel->events.click = cancel;
}

void openFileDialog(FileDialog& d, ui::Desktop& desktop) {
    // Loading comes first because the Open dialog's onLoad empties the name box.
    d.form->ensureLoaded();
    // Folders and files made since the last showing appear.
    d.Dir1->refresh();
    d.File1->refresh();
    desktop.show(*d.form);
    // A name typed after opening goes into the name box, never into a list's
    // type-ahead, wherever the focus was left.
    d.form->setFocus(*d.tbFilename);
}

}  // namespace velkaro::dialogs
