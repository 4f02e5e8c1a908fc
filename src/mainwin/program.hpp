#pragma once
// The program: its forms, the open file, and the views that show the one
// through the others. Built once; the forms are shown and hidden, never
// destroyed. Only the wiring sees all of it: every handler gets its view.

#include <memory>
#include <span>
#include <string>

#include "dialogs/file_dialog.hpp"
#include "edit/open_file.hpp"
#include "mainwin/commands.hpp"
#include "mainwin/forms.hpp"
#include "mainwin/help_window.hpp"
#include "mainwin/ship_view.hpp"
#include "mainwin/ship_window.hpp"
#include "pilots/pilot_handlers.hpp"
#include "pilots/pilots_dialog.hpp"
#include "platform/file_system.hpp"
#include "transfer/create_dialog.hpp"
#include "transfer/import_dialog.hpp"
#include "transfer/transfer_handlers.hpp"
#include "ui/desktop.hpp"
#include "weapons/choose_dialog.hpp"
#include "weapons/rack_dialog.hpp"
#include "weapons/weapons_handlers.hpp"

namespace velkaro::mainwin {

struct Program;

// The command table as the desktop takes it: enabled and run on the program.
class ProgramCommands final : public ui::CommandTable {
public:
    explicit ProgramCommands(Program& p) : p_(p) {}
    std::span<const ui::CommandSpec> commands() const override { return kCommandSpecs; }
    bool enabled(ui::CommandId id) const override;
    void run(ui::CommandId id) override;

private:
    Program& p_;
};

struct Program {
    // Every dialog with folder lists starts in the folder the program started
    // in and keeps its own from then on; the working directory never moves.
    Program(ui::Desktop& d, platform::FileSystem& f)
        : desktop(d), fs(f), forms(buildForms(d, f, f.currentDirectory())) {}
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    ui::Desktop& desktop;
    platform::FileSystem& fs;
    edit::OpenFile state;

    // Built first, whole; everything below refers to finished forms.
    Forms forms;
    ShipWindow& ship = forms.ship;
    weapons::ChooseDialog& choose = forms.choose;
    weapons::RackDialog& weapon1 = forms.weapon1;
    pilots::PilotsDialog& pilots = forms.pilots;
    transfer::CreateDialog& create = forms.create;
    transfer::ImportDialog& import = forms.import;
    dialogs::FileDialog& open = forms.open;
    dialogs::FileDialog& saveAs = forms.saveAs;
    HelpWindow& help = forms.help;

    weapons::WeaponsView weaponsView{desktop, state, choose, weapon1, {}};
    ShipView shipView{desktop, state, ship, weaponsView};
    FileView fileView{shipView, fs, open, saveAs, *create.lbStdShips};
    transfer::TransferView transferView{desktop, fs, state, create, import, {}, {}, {}};
    pilots::PilotView pilotView{desktop, fs, pilots};
    ProgramCommands commands{*this};
};

// Builds every form, makes the views of them, attaches the handlers and
// shows the main window (which runs its start-up procedure).
std::unique_ptr<Program> startApp(ui::Desktop& desktop, platform::FileSystem& fs);

// As the program is ended from outside (a hang-up, SIGTERM): the open file's
// unsaved changes, typed text and the open weapons and rack dialogs' values
// included, kept for its next load (edit/kept_work.hpp). For the user, where
// they are or why they are lost; empty when there were none.
std::string keepUnsavedWork(Program& p);

// Alt+Backspace and Ctrl+Y: the last step taken back, or the next undone one
// made again; the main window and every shown dialog then show the state.
// Nothing happens when there is no such step. Text typed into the main
// window that a store would take is stored first, as a step of its own.
void undoCommand(Program& p);
void redoCommand(Program& p);

// `velkaro FILE`: FILE loaded as File > Open loads it, its messages
// included (the editor stays empty when it cannot be), a directory part
// being the directory chosen in the dialog; a pilot file (*.PLT) loaded
// into the pilot dialog, shown.
void openAtStart(Program& p, const std::string& file);

// The main window's Load: the colours, and the fixed lists of the dialogs.
void prepareMainWindow(ui::Desktop& desktop, weapons::ChooseDialog& choose,
                       pilots::PilotsDialog& pilots, transfer::CreateDialog& create);

}  // namespace velkaro::mainwin
