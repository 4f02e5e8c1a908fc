/*
 * Runs a command once without faults to count its calls of each operation, then once more for each
 * of those calls with that call failing, in a fresh harness each time. Snapshots of the directory,
 * by name and bytes, are compared with the files before and with what the command's fullyWritten
 * computes. Whether the message box contains the armed reason decides which outcome is checked:
 * reported and not done, or completely done. The counts only fit if setup and command make the
 * same calls on each run.
 */
#include "faults/fault_runs.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "property/disk_bytes.hpp"
#include "ui/message_box.hpp"

namespace velkaro::faults {

// Keyed by bare name, not path, so a name can be looked up in a message and in another snapshot.
Files filesIn(const std::string& directory) {
    Files files;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        files[entry.path().filename().string()] = property::readWhole(entry.path().string());
    return files;
}

BoxSeen runWatched(ui::HeadlessBackend& backend, ui::Desktop& desktop, const std::string& answers,
                   const std::function<void()>& command) {
    // The look is queued now and runs later, inside command() or the box below, so it shares these
    // objects with this function instead of returning anything.
    auto seen = std::make_shared<BoxSeen>();
    auto draining = std::make_shared<bool>(false);
    // The whole script is queued before the command starts. The look has to sit between the
    // answers and the Escape: earlier it would see a question, later the box would already be
    // closed.
    backend.type(answers);
    backend.then([&desktop, seen, draining](const ui::CellGrid& g) {
        // While draining, the open box is our own; recording it would report a message that the
        // command never showed.
        if (*draining) return;
        seen->shown = desktop.messageBoxOpen();
        seen->screen = g.text();
    });
    backend.key(ui::Key::Escape);
    command();
    // No box took the look and the Escape: a box of our own does, so that
    // no key reaches a form.
    if (!backend.scriptDone()) {
        *draining = true;
        desktop.messageBox("", ui::msgbox::OkOnly, "");
    }
    return *seen;
}

// Also the list of operations to count and to fail: one without an entry here is never tried. The
// reason is what failEachCallInTurn searches for in the message box, so it must be text that no
// success message contains.
const std::vector<FaultCase>& allFaults() {
    static const std::vector<FaultCase> faults = {
        {Op::Open, "open", "Permission denied"},
        {Op::Read, "read", "Input/output error"},
        {Op::Write, "write", "No space left on device"},
        {Op::Flush, "flush", "Disk quota exceeded"},
        {Op::Identify, "look at a file", "Stale file handle"},
        {Op::Create, "new file", "File too large"},
        {Op::Append, "write of a new file", "No space left on device"},
        {Op::SetAttributes, "permissions of a new file", "Operation not permitted"},
        {Op::Link, "naming a new file", "File exists"},
        {Op::Replace, "rename over the file", "Read-only file system"},
        {Op::SyncDirectory, "directory flush", "Input/output error"},
        {Op::Remove, "remove", "Device or resource busy"},
        {Op::List, "directory listing", "Stale file handle"},
        {Op::SetCurrentDirectory, "change of directory", "Not a directory"},
        {Op::Lock, "write lock", "No locks available"},
        {Op::CopyAttributes, "extended attributes of a new file", "Operation not supported"},
    };
    return faults;
}

std::map<Op, int> callsOf(const Command& c) {
    AppHarness h;
    c.setup(h);
    std::map<Op, int> before;
    // Setup makes calls of its own, so the counts start after it. If an operation stands at 5 here
    // and at 8 after the run, the command made 3 calls.
    for (const FaultCase& f : allFaults()) before[f.op] = h.fs.calls(f.op);
    const Files filesBefore = filesIn(h);
    const BoxSeen box = c.run(h);
    std::map<Op, int> calls;
    for (const FaultCase& f : allFaults()) calls[f.op] = h.fs.calls(f.op) - before[f.op];
    // The command must work when nothing fails, or the round proves nothing.
    EXPECT_EQ(filesIn(h), c.fullyWritten(h, filesBefore)) << c.what;
    c.expectDone(h, box);
    return calls;
}

namespace {

// Each file as before or as fully written; no file that neither has, unless
// the message names it.
void expectEachFileWholeOrUntouched(const Files& now, const Files& before, const Files& full,
                                    const BoxSeen& box) {
    // Each file is judged alone, so one may be as before while another is fully written. A name in
    // neither snapshot has no bytes to compare with and just has to be mentioned.
    for (const auto& [name, bytes] : now) {
        const auto was = before.find(name);
        const auto written = full.find(name);
        if (was == before.end() && written == full.end()) {
            EXPECT_TRUE(box.mentions(name)) << name << " was left behind unmentioned";
            continue;
        }
        // A file that the command creates has no earlier state, so if it exists it must be fully
        // written; a half-written copy matches neither test.
        const bool asBefore = was != before.end() && was->second == bytes;
        const bool asWritten = written != full.end() && written->second == bytes;
        EXPECT_TRUE(asBefore || asWritten) << name << " is neither as before nor fully written";
    }
    // The loop above sees only files that still exist, so a lost one is caught here. A new file
    // that was never made is no error.
    for (const auto& [name, bytes] : before) EXPECT_TRUE(now.count(name)) << name << " is gone";
}

}  // namespace

// The journals kept where they cannot be beside their file, by name.
Files sharedJournals() {
    // With the variable unset or the directory not made yet there are no journals; the check is
    // needed because iterating a missing directory throws.
    const char* journals = std::getenv("VELKARO_JOURNAL_DIR");
    if (journals == nullptr || !std::filesystem::exists(journals)) return {};
    return filesIn(journals);
}

void failEachCallInTurn(const Command& c, const FaultCase* lasting) {
    const std::map<Op, int> calls = callsOf(c);
    // The checks in callsOf do not stop the test by themselves, and counts from a run that went
    // wrong would make the rounds below meaningless.
    if (::testing::Test::HasFailure()) return;
    for (const FaultCase& f : allFaults()) {
        // The lasting operation fails at each call anyway, so a single failure of it could not be
        // told apart.
        if (lasting && f.op == lasting->op) continue;
        const int n = calls.at(f.op);
        // k is the number of calls that pass first: with n at 3, the values 0, 1 and 2 fail the
        // first, second and third call. With n at 0 the operation is skipped.
        for (int k = 0; k < n; ++k) {
            SCOPED_TRACE(c.what + ": " + f.name + " " + std::to_string(k + 1) + " of " +
                         std::to_string(n) + " fails with \"" + f.reason + "\"" +
                         (lasting ? std::string(", every ") + lasting->name + " too" : ""));
            AppHarness h;
            c.setup(h);
            const Files before = filesIn(h);
            const int failuresBefore = h.fs.failures(f.op);
            // Armed after setup, so that k counts the command's own calls.
            h.fs.failAfter(f.op, k, f.reason);
            if (lasting) h.fs.failAlways(lasting->op, lasting->reason);
            const BoxSeen box = c.run(h);
            // Lifted before the checks, because the same harness runs the command again without
            // faults further down.
            h.fs.clear();
            // Zero would mean that the call was never reached, and the checks below would then say
            // nothing about it.
            ASSERT_EQ(h.fs.failures(f.op) - failuresBefore, 1) << "the command took another road";
            const Files now = filesIn(h);
            // Computed after the run, since fullyWritten may read the program's state as the
            // command left it.
            const Files full = c.fullyWritten(h, before);
            // A box without the reason, such as the one reporting a finished import, counts as no
            // report of the failure and leads to the branch that demands complete success.
            if (box.shown && box.mentions(f.reason)) {
                EXPECT_TRUE(std::any_of(c.fileNames.begin(), c.fileNames.end(),
                                        [&box](const std::string& n) { return box.mentions(n); }))
                    << "no file named in:\n"
                    << box.screen;
                expectEachFileWholeOrUntouched(now, before, full, box);
                for (const auto& [name, bytes] : sharedJournals())
                    EXPECT_TRUE(box.mentions(name))
                        << "the journal " << name << " is left unmentioned";
                c.expectNotDone(h);
                // The program goes on: the same command now works, once the
                // files the user was told are left are removed.
                for (const auto& [name, bytes] : now)
                    if (!before.count(name) && (!full.count(name) || box.mentions(name)))
                        std::filesystem::remove(h.path(name));
                // A journal kept in the shared place is named by its message too.
                if (const char* journals = std::getenv("VELKARO_JOURNAL_DIR"))
                    for (const auto& [name, bytes] : filesIn(journals))
                        if (box.mentions(name))
                            std::filesystem::remove(std::string(journals) + "/" + name);
                // Taken anew after the clean-up: the failed run may have changed files, and the
                // retry's result has to be computed from what it really starts with.
                const Files beforeRetry = filesIn(h);
                const BoxSeen retry = c.run(h);
                EXPECT_EQ(filesIn(h), c.fullyWritten(h, beforeRetry))
                    << "the command again, no fault";
                c.expectDone(h, retry);
            } else {
                // Told nothing, so it must all have been done.
                EXPECT_EQ(now, full) << "no message about the failure; the screen:\n" << box.screen;
                EXPECT_TRUE(sharedJournals().empty())
                    << "a journal is left after a write that worked";
                c.expectDone(h, box);
            }
            if (::testing::Test::HasFailure()) return;
        }
    }
}

}  // namespace velkaro::faults
