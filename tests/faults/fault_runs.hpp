#pragma once
// Runs one file command of the application again and again, each time with
// one file operation failing at one of the calls the command makes, and
// checks every outcome: either the command was done completely, or the user
// was told which file and why, every file is exactly as before or exactly as
// fully written, and nothing counts as done. After a failure the same command
// without the fault must then succeed, so the program's state is still sound.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "property/file_model.hpp"
#include "support/app_harness.hpp"

namespace velkaro::faults {

using property::Bytes;
using testsupport::AppHarness;
using testsupport::Op;

// Every file of a directory by name.
using Files = std::map<std::string, Bytes>;
Files filesIn(const std::string& directory);
inline Files filesIn(const AppHarness& h) { return filesIn(h.dir.path()); }

// The first message box a command showed (after the answers queued for its
// questions), as the screen looked with it.
struct BoxSeen {
    bool shown = false;
    std::string screen;
    bool mentions(const std::string& text) const { return screen.find(text) != std::string::npos; }
};

// Runs `command` (a handler called directly) with `answers` typed into its
// questions, looks at the first message box that follows, and closes it.
BoxSeen runWatched(ui::HeadlessBackend& backend, ui::Desktop& desktop, const std::string& answers,
                   const std::function<void()>& command);
inline BoxSeen runWatched(AppHarness& h, const std::string& answers,
                          const std::function<void()>& command) {
    return runWatched(h.backend, h.desktop, answers, command);
}

struct FaultCase {
    Op op;
    const char* name;
    const char* reason;  // what the failing call reports
};
const std::vector<FaultCase>& allFaults();

struct Command {
    std::string what;  // for traces: "Save"
    // The files it works on: a message about a failure names one of them.
    std::vector<std::string> fileNames;
    // Builds the state before the command; no faults armed.
    std::function<void(AppHarness&)> setup;
    // The command itself, with whatever it asks answered.
    std::function<BoxSeen(AppHarness&)> run;
    // The files as the command writes them when it succeeds, from the files
    // before and the state after.
    std::function<Files(AppHarness&, const Files& before)> fullyWritten;
    // The program's state after a success, and after a reported failure.
    std::function<void(AppHarness&, const BoxSeen&)> expectDone;
    std::function<void(AppHarness&)> expectNotDone;
};

// Calls of each operation the command makes when nothing fails.
std::map<Op, int> callsOf(const Command& c);

// The whole round: every operation, every call index. With `lasting`, that
// operation fails every time as well (removing a copy, say); a file it
// leaves behind must then be named in the message.
void failEachCallInTurn(const Command& c, const FaultCase* lasting = nullptr);

}  // namespace velkaro::faults
