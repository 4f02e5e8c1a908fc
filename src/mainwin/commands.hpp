#pragma once
// The program's commands, one table: each with its menu item, the keys that
// run it from any form, its words on the key-hint line and when it is
// enabled. The menus' enabling, the desktop's keys and the hint line are
// derived from it; what each does is `runCommand`.

#include <array>
#include <span>

#include "ui/command.hpp"

namespace velkaro::mainwin {

enum class Command : int {
    Open,
    Save,
    SaveAs,
    StandardToUser,
    UserToStandard,
    Import,
    EditPilots,
    ChooseWeapons,
    ConfigureRacks,
    LaserOn,
    LaserOff,
    ProjectilesOn,
    ProjectilesOff,
    TimerOn,
    TimerOff,
    About,
    Undo,
    Redo,
    Help,
    Exit,
};

enum class WhenEnabled { Always, FileLoaded, UndoAvailable, RedoAvailable };

struct CommandRow {
    ui::CommandSpec spec;
    WhenEnabled when;
};

constexpr ui::CommandId idOf(Command c) { return ui::CommandId{static_cast<int>(c)}; }

// The hint line names the commands of HintPlace::Last in this order.
// clang-format off
inline constexpr std::array kCommands = {
    CommandRow{{idOf(Command::Open), "FileOpen"}, WhenEnabled::Always},
    CommandRow{{idOf(Command::Save), "FileSave"}, WhenEnabled::FileLoaded},
    CommandRow{{idOf(Command::SaveAs), "FileSaveAs"}, WhenEnabled::FileLoaded},
    CommandRow{{idOf(Command::StandardToUser), "FileShipCreate"}, WhenEnabled::FileLoaded},
    CommandRow{{idOf(Command::UserToStandard), "FileShipRestore"}, WhenEnabled::FileLoaded},
    CommandRow{{idOf(Command::Import), "FileShipImport"}, WhenEnabled::Always},
    CommandRow{{idOf(Command::EditPilots), "PilotMenu"}, WhenEnabled::Always},
    CommandRow{{idOf(Command::ChooseWeapons), "WeaponsMenuChoose"}, WhenEnabled::FileLoaded},
    CommandRow{{idOf(Command::ConfigureRacks), "WeaponsRacks1"}, WhenEnabled::FileLoaded},
    CommandRow{{idOf(Command::LaserOn), "WeaponsUnlimLOn"}, WhenEnabled::FileLoaded},
    CommandRow{{idOf(Command::LaserOff), "WeaponsUnlimLOff"}, WhenEnabled::FileLoaded},
    CommandRow{{idOf(Command::ProjectilesOn), "WeaponsUnlimPOn"}, WhenEnabled::FileLoaded},
    CommandRow{{idOf(Command::ProjectilesOff), "WeaponsUnlimPOff"}, WhenEnabled::FileLoaded},
    CommandRow{{idOf(Command::TimerOn), "OptionsTimerOn"}, WhenEnabled::FileLoaded},
    CommandRow{{idOf(Command::TimerOff), "OptionsTimerOff"}, WhenEnabled::FileLoaded},
    CommandRow{{idOf(Command::About), "AboutMenu"}, WhenEnabled::Always},
    CommandRow{{idOf(Command::Undo), "", {ui::KeyChord{ui::Key::Backspace, 0, ui::shift::Alt}},
                "Alt+Backspace Undo", ui::HintPlace::Last}, WhenEnabled::UndoAvailable},
    CommandRow{{idOf(Command::Redo), "", {ui::ctrl(U'y')}, "Ctrl+Y Redo", ui::HintPlace::Last},
               WhenEnabled::RedoAvailable},
    CommandRow{{idOf(Command::Help), "", {ui::KeyChord{ui::Key::F1}}, "F1 Help",
                ui::HintPlace::First}, WhenEnabled::Always},
    // Ctrl+C is a key here, not a signal: it asks as Exit does.
    CommandRow{{idOf(Command::Exit), "FileExit", {ui::ctrl(U'q'), ui::ctrl(U'c')}, "Ctrl+Q Exit",
                ui::HintPlace::Last}, WhenEnabled::Always},
};
// clang-format on

constexpr bool rowsInIdOrder() {
    for (std::size_t i = 0; i < kCommands.size(); ++i)
        if (kCommands[i].spec.id != ui::CommandId{static_cast<int>(i)}) return false;
    return true;
}
static_assert(rowsInIdOrder(), "a command's row is found by its id");

// The rows' specs, as the desktop takes them.
inline constexpr auto kCommandSpecs = [] {
    std::array<ui::CommandSpec, kCommands.size()> specs{};
    for (std::size_t i = 0; i < kCommands.size(); ++i) specs[i] = kCommands[i].spec;
    return specs;
}();

constexpr const CommandRow& commandRow(Command c) { return kCommands[static_cast<std::size_t>(c)]; }

}  // namespace velkaro::mainwin
