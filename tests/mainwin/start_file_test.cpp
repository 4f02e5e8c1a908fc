// `velkaro FILE`: the file opened at start as File > Open opens it, with its
// messages, or a pilot file in the pilot dialog.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/command_names.hpp"
#include "file_bytes.hpp"
#include "pilot_gen.hpp"
#include "support/app_harness.hpp"

namespace velkaro::mainwin {
namespace {

using testsupport::AppHarness;

// Starts the program with a file argument and checks the message, the loaded file and the dialogs
// that follow. For each case a new harness gets the same small tree of files, openAtStart handles
// the argument, and the window state is compared with the case's fields, where an empty string
// means that nothing of that kind appears. A second test settles which arguments count as files at
// all.
struct StartCase {
    const char* what;
    std::string argument;    // relative to the working directory, or absolute
    std::string message;     // the box shown first, "" for none
    std::string openFile;    // loaded, "" for none
    std::string pilotScore;  // the pilot dialog shown with this score, "" when not shown
};

void makeFiles(AppHarness& h) {
    h.makeOverlay("XW12.OVL", "1.2");
    std::filesystem::create_directory(h.path("game"));
    h.makeOverlay("game/XW10.OVL", "1.0");
    // The name is that of an overlay and the file exists, so it can be refused only for what it
    // holds.
    testsupport::writeTestFile(h.path("JUNK.OVL"), std::vector<std::uint8_t>(200000, 0x41));
    gen::PilotSpec luke;
    luke.score = 77;
    testsupport::writeTestFile(h.path("game/LUKE.PLT"), gen::makePilot(luke));
}

TEST(StartFile, TheFileIsOpenedAsTheOpenDialogWouldOpenIt) {
    const std::vector<StartCase> cases = {
        {"a name", "XW12.OVL", "", "XW12.OVL", ""},
        {"in lower case", "xw12.ovl", "", "XW12.OVL", ""},
        {"in a folder", "game/xw10.ovl", "", "XW10.OVL", ""},
        {"in a folder, the path absolute", "<dir>/game/XW10.OVL", "", "XW10.OVL", ""},
        {"missing", "NONE.OVL", "OVL File Not Found", "", ""},
        {"in a missing folder", "nowhere/XW12.OVL", "OVL File Not Found", "", ""},
        {"not an overlay file", "junk.ovl", "Invalid .OVL File", "", ""},
        {"a pilot file", "game/luke.plt", "", "", " 77"},
        {"a missing pilot file", "gone.plt", "Pilot File Not Found", "", ""},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.what);
        AppHarness h;
        makeFiles(h);
        std::string argument = c.argument;
        // The harness directory is known only at run time, so "<dir>" stands for it in the table;
        // substr(5) skips those five characters.
        if (argument.rfind("<dir>", 0) == 0) argument = h.dir.path() + argument.substr(5);
        std::string seen;
        // Queued before openAtStart, with the Enter that closes the box, because the message is
        // shown and answered inside that call and no run() follows.
        h.backend.then([&](const ui::CellGrid& g) {
            if (h.desktop.messageBoxOpen()) seen = g.text();
        });
        h.backend.key(ui::Key::Enter);
        openAtStart(h.a(), argument);
        if (c.message.empty()) {
            EXPECT_EQ(seen, "") << seen;
        } else {
            EXPECT_NE(seen.find(c.message), std::string::npos) << seen;
        }
        const Program& a = h.a();
        EXPECT_EQ(a.state.fileLoaded(), !c.openFile.empty());
        if (!c.openFile.empty()) {
            EXPECT_EQ(a.state.openFileName, c.openFile);
            EXPECT_EQ(a.ship.openFileLabel->caption(), c.openFile);
        }
        EXPECT_FALSE(h.desktop.isShown(*a.open.form));
        // A missing pilot file still leaves the pilot dialog open once its message is closed,
        // while a missing overlay opens no dialog.
        EXPECT_EQ(h.desktop.isShown(*a.pilots.form),
                  !c.pilotScore.empty() || c.message == "Pilot File Not Found");
        if (!c.pilotScore.empty()) {
            EXPECT_EQ(a.pilots.tbTODScore->text(), c.pilotScore);
        }
    }
}

// A command name, an argument starting with a dash and an empty one are no files. The check goes
// by the text alone, since none of the files named here is created.
TEST(StartFile, OnlyOneArgumentThatIsNoCommandOrOptionIsAFile) {
    for (std::string_view name : cli::kCommandNames) EXPECT_FALSE(cli::isEditorFileArgument(name));
    for (const char* option : {"--help", "-h", "--version", "-"})
        EXPECT_FALSE(cli::isEditorFileArgument(option)) << option;
    for (const char* file : {"XW12.OVL", "luke.plt", "./dump", "game/XWING.OVL"})
        EXPECT_TRUE(cli::isEditorFileArgument(file)) << file;
    EXPECT_FALSE(cli::isEditorFileArgument(""));
}

}  // namespace
}  // namespace velkaro::mainwin
