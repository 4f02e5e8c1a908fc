// The byte side of the import: which slots reach the destination, and that a
// failure of any kind leaves the destination as it was.
#include "edit/import_ships.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/fault_file_system.hpp"
#include "support/temp_dir.hpp"
#include "transfer/transfer_fixtures.hpp"

namespace velkaro::edit {
namespace {

namespace fixtures = transfer::fixtures;

using fixtures::Bytes;
using fixtures::release;
using testsupport::Op;

// Builds overlay files in a temporary directory, imports ship slots from one into another and
// compares whole files byte for byte. The inputs are written straight to disk; readImportSource
// then reads the source into a value, and writeImportSlots applies that value to the destination.
// Both calls go through a file system that counts operations and can make chosen ones fail, which
// shows how far an import got. When the write is under test, the source is read before the fault
// is set, so the fault strikes the write and not the preparation.
struct Files {
    testsupport::TempDir dir;
    testsupport::FaultFileSystem fs{platform::realFileSystem()};

    std::string path(const std::string& name) const { return dir.file(name); }
    Bytes write(const std::string& name, const gen::OverlaySpec& spec) {
        Bytes bytes = gen::makeOverlay(spec);
        testsupport::writeTestFile(path(name), bytes);
        return bytes;
    }
    Bytes bytesOf(const std::string& name) const { return testsupport::readFileBytes(path(name)); }

    // A source that cannot be read is reported here as a test failure, but the write still runs.
    // Tests that expect a bad source or set a fault between the two halves call them directly.
    ImportResult import(const std::string& from, const std::string& into) {
        ImportSource source = readImportSource(fs, path(from));
        EXPECT_EQ(source.problem, ImportProblem::None) << source.reason;
        return writeImportSlots(fs, path(into), source);
    }
};

// The count is the smaller of the two slot counts less the one craft without power: 1.0 has 22
// slots and 1.2 has 23, so 1.0 into 1.2 gives 22 - 1 = 21, and 1.2 into itself 23 - 1 = 22.
struct Pair {
    const char* source;
    const char* destination;
    int written;  // slots of the source with engine power above 0 that the destination has
};

// The samples give craft 10 (the container) no engine power, so it is never imported.
const std::vector<Pair> kPairs = {
    {"1.0", "1.2", 21},  {"1.2", "1.0", 21}, {"1.1", "1.2", 21},
    {"1.2", "1.1a", 21}, {"1.0", "1.1", 21}, {"1.1a", "1.0", 21},
    {"1.1", "1.1a", 21}, {"1.0", "1.0", 21}, {"1.2", "1.2", 22},
};

TEST(ImportShips, WritesTheNamedFieldsOfEverySlotBothTablesHave) {
    for (const Pair& p : kPairs) {
        SCOPED_TRACE(std::string(p.source) + " into " + p.destination);
        Files f;
        const Bytes source = f.write("SRC.OVL", fixtures::markedOverlay(p.source, 11, 1));
        auto destSpec = fixtures::markedOverlay(p.destination, 12, 2);
        // The settings are given definite values in the destination, so an import that carried
        // over the source's settings would show in the comparison of the whole file.
        destSpec.settings = {true, true, true};
        const Bytes destination = f.write("DST.OVL", destSpec);

        const ImportResult r = f.import("SRC.OVL", "DST.OVL");
        ASSERT_EQ(r.problem, ImportProblem::None) << r.reason;
        EXPECT_EQ(r.version->versionCode, p.destination);
        EXPECT_EQ(r.slotsWritten, p.written);
        // The expectation is worked out from the bytes both files had before the import, not from
        // anything the import returned.
        const Bytes expected = fixtures::expectedImport(source, release(p.source), destination,
                                                        release(p.destination));
        // If the two were equal, an import that wrote nothing would pass the next check.
        ASSERT_NE(expected, destination);
        EXPECT_EQ(f.bytesOf("DST.OVL"), expected);  // size, settings and gaps included
        EXPECT_EQ(f.bytesOf("SRC.OVL"), source);
    }
}

TEST(ImportShips, SlotsAreMatchedByIndexAcrossTheB_WingRelease) {
    Files f;
    f.write("V10.OVL", fixtures::markedOverlay("1.0", 3, 1));
    f.write("V12.OVL", fixtures::markedOverlay("1.2", 4, 2));
    // The first direction overwrites V12.OVL. These bytes restore it, so that the second direction
    // starts from its own data and not from slots that came out of 1.0.
    const Bytes v12Before = f.bytesOf("V12.OVL");
    const ovl::GameVersion& v10 = *ovl::findGameVersion("1.0");
    const ovl::GameVersion& v12 = *ovl::findGameVersion("1.2");
    // The index is resolved by the given release's layout, so the same number can mean another
    // craft in another file. The result is dereferenced unchecked, which needs a file that holds
    // the slot.
    auto slot = [&f](const std::string& name, const ovl::GameVersion& v, int i) {
        auto file = f.fs.open(f.path(name), platform::OpenMode::ReadOnly);
        return *ovl::readShip(*file, v, i);
    };

    // 1.0 into 1.2: the five user slots land on B-Wing and User Def #1 to #4;
    // User Def #5 keeps its data.
    const auto user1 = slot("V10.OVL", v10, 17);
    // Slot 22 exists in 1.2 but not in 1.0, whose last index is 21, so the import has nothing to
    // put there.
    const auto lastBefore = slot("V12.OVL", v12, 22);
    ASSERT_EQ(f.import("V10.OVL", "V12.OVL").problem, ImportProblem::None);
    EXPECT_EQ(slot("V12.OVL", v12, 17), user1);
    EXPECT_EQ(slot("V12.OVL", v12, 21), slot("V10.OVL", v10, 21));
    EXPECT_EQ(slot("V12.OVL", v12, 22), lastBefore);

    // 1.2 into 1.0: B-Wing lands on User Def #1, and the last slot is not copied.
    testsupport::writeTestFile(f.path("V12.OVL"), v12Before);
    // V10.OVL has been only a source so far, so it still holds its first content.
    const Bytes v10Before = f.bytesOf("V10.OVL");
    ASSERT_EQ(f.import("V12.OVL", "V10.OVL").problem, ImportProblem::None);
    EXPECT_EQ(slot("V10.OVL", v10, 17), slot("V12.OVL", v12, 17));
    EXPECT_EQ(slot("V10.OVL", v10, 21), slot("V12.OVL", v12, 21));
    const Bytes v10After = f.bytesOf("V10.OVL");
    ASSERT_EQ(v10After.size(), v10Before.size());
    // The ship table of 1.0 ends at byte 182561. A 23rd record written by mistake would begin
    // exactly there, so everything from that point on must match the old bytes.
    EXPECT_TRUE(std::equal(v10After.begin() + 182561, v10After.end(), v10Before.begin() + 182561));
}

// The power is a signed 16-bit value and the limit lies between 0 and 1. Negative values down to
// -32768 count as no power, which a test for "not zero" or an unsigned reading would get wrong.
TEST(ImportShips, OnlySlotsWithEnginePowerAboveZeroAreImported) {
    struct Case {
        std::int16_t power;
        bool imported;
    };
    const std::vector<Case> cases = {
        {0, false}, {-1, false}, {-32768, false}, {-100, false}, {1, true}, {32767, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.power);
        Files f;
        auto spec = fixtures::markedOverlay("1.1", 5, 1);
        // The first slot, one in the middle and the last of the 22 are changed, so a loop that
        // misses either end of the table is noticed.
        for (int i : {0, 4, 21}) spec.ships[static_cast<std::size_t>(i)].enginePower = c.power;
        const Bytes source = f.write("SRC.OVL", spec);
        const Bytes destination = f.write("DST.OVL", fixtures::markedOverlay("1.1", 6, 2));
        ASSERT_EQ(f.import("SRC.OVL", "DST.OVL").problem, ImportProblem::None);
        const Bytes after = f.bytesOf("DST.OVL");
        EXPECT_EQ(after,
                  fixtures::expectedImport(source, release("1.1"), destination, release("1.1")));
        for (int i : {0, 4, 21}) {
            const std::uint64_t at = fixtures::recordStart(release("1.1"), i);
            // Compares one whole 224-byte record with its old content. This relies on the two
            // files holding different data in these slots; with equal data an imported slot would
            // look untouched.
            const bool same =
                std::equal(after.begin() + at, after.begin() + at + 224, destination.begin() + at);
            EXPECT_EQ(same, !c.imported) << "slot " << i;  // racks are inside the record
        }
    }
}

// The source's slots are in memory before the destination is written, so the file receives its own
// values back.
TEST(ImportShips, SameFileAsSourceAndDestinationKeepsItsBytes) {
    Files f;
    const Bytes bytes = f.write("XW.OVL", fixtures::markedOverlay("1.2", 8, 1));
    const ImportResult r = f.import("XW.OVL", "XW.OVL");
    ASSERT_EQ(r.problem, ImportProblem::None);
    // The slots count as written although no byte of the file ends up different.
    EXPECT_EQ(r.slotsWritten, 22);
    EXPECT_EQ(f.bytesOf("XW.OVL"), bytes);
}

// A tag but not the whole ship table: reported, nothing of the table read,
// nothing written, the file keeps its size.
TEST(ImportShips, AFileShorterThanItsShipTableIsReportedNotReadOrExtended) {
    // The first two sizes are one byte short of the table's end. The last stops inside the table:
    // 23 records of 224 bytes starting at 181077 end at 186229, and 181077 + 5 * 224 = 182197
    // leaves room for five.
    struct Case {
        const char* code;
        std::uint64_t size;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"1.0", 182560, "file is 182560 bytes, needs 182561"},
        {"1.2", 186228, "file is 186228 bytes, needs 186229"},
        {"1.1a", 171019, "file is 171019 bytes, needs 183409"},  // the tag and nothing more
        {"1.2", 181077 + 224 * 5, "file is 182197 bytes, needs 186229"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        Files f;
        auto shortSpec = fixtures::markedOverlay(c.code, 9, 1);
        shortSpec.size = c.size;
        const Bytes shortFile = f.write("SHORT.OVL", shortSpec);
        const Bytes whole = f.write("WHOLE.OVL", fixtures::markedOverlay(c.code, 10, 2));

        // As the source.
        const int readsBefore = f.fs.calls(Op::Read);
        const ImportSource source = readImportSource(f.fs, f.path("SHORT.OVL"));
        EXPECT_EQ(source.problem, ImportProblem::TooShort);
        EXPECT_EQ(source.reason, c.reason);
        EXPECT_TRUE(source.slots.empty());
        EXPECT_LE(f.fs.calls(Op::Read) - readsBefore, 4);  // the version tags only

        // As the destination.
        const ImportSource good = readImportSource(f.fs, f.path("WHOLE.OVL"));
        ASSERT_EQ(good.problem, ImportProblem::None);
        const int writesBefore = f.fs.calls(Op::Write);
        const ImportResult r = writeImportSlots(f.fs, f.path("SHORT.OVL"), good);
        EXPECT_EQ(r.problem, ImportProblem::TooShort);
        EXPECT_EQ(r.reason, c.reason);
        EXPECT_TRUE(r.unchanged);
        // The count of writes shows that the file was not touched at all; equal bytes alone would
        // also fit a write that was put back.
        EXPECT_EQ(f.fs.calls(Op::Write), writesBefore);
        EXPECT_EQ(f.bytesOf("SHORT.OVL"), shortFile);
        EXPECT_EQ(f.bytesOf("WHOLE.OVL"), whole);
    }
}

TEST(ImportShips, FilesWithoutAVersionTagAreNotRecognised) {
    Files f;
    auto spec = fixtures::markedOverlay("1.0", 2, 1);
    // The rest of the overlay is generated as usual, so the missing tag is what decides the
    // result.
    spec.writeTag = false;
    const Bytes untagged = f.write("NOTAG.OVL", spec);
    f.write("XW.OVL", fixtures::markedOverlay("1.0", 3, 2));
    // Too small to reach a tag. Without a tag no release is known and so no needed size either,
    // hence the result is not TooShort.
    testsupport::writeTestFile(f.path("TINY.OVL"), Bytes(100, 0x41));

    for (const char* name : {"NOTAG.OVL", "TINY.OVL"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(readImportSource(f.fs, f.path(name)).problem, ImportProblem::NotRecognised);
        const ImportSource good = readImportSource(f.fs, f.path("XW.OVL"));
        const Bytes before = f.bytesOf(name);
        EXPECT_EQ(writeImportSlots(f.fs, f.path(name), good).problem, ImportProblem::NotRecognised);
        EXPECT_EQ(f.bytesOf(name), before);
    }
    // A file that is not there gets a problem of its own, apart from one with unknown content.
    EXPECT_EQ(readImportSource(f.fs, f.path("MISSING.OVL")).problem, ImportProblem::CannotOpen);
}

// Writes fail at different points: of the new file, at its rename over the
// destination; and where the destination has another hard link and is
// written in place: on the first range, inside the table, at the flush. The
// destination keeps its old bytes, and nothing is left beside it.
TEST(ImportShips, AFailedWriteOrFlushPutsTheDestinationBack) {
    // The successes are the calls of the operation that pass before the one that fails, so 0
    // strikes the first call and 5 the sixth.
    struct Case {
        const char* what;
        bool hardLinked;
        Op op;
        int successes;
    };
    const std::vector<Case> cases = {
        {"write of the new file", false, Op::Append, 0},
        {"flush of the new file", false, Op::Flush, 0},
        {"rename over the destination", false, Op::Replace, 0},
        {"first write in place", true, Op::Write, 0},
        {"a write in place inside the table", true, Op::Write, 5},
        {"flush in place", true, Op::Flush, 1},  // the journal's flush is the first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Files f;
        f.write("SRC.OVL", fixtures::markedOverlay("1.0", 21, 1));
        const Bytes destination = f.write("DST.OVL", fixtures::markedOverlay("1.2", 22, 2));
        if (c.hardLinked) {
            // Replacing the file by a rename would leave the second name on the old data. The link
            // has to exist before the import, which chooses its way of writing by it.
            ASSERT_EQ(::link(f.path("DST.OVL").c_str(), f.path("LINK.OVL").c_str()), 0);
        }
        const ImportSource source = readImportSource(f.fs, f.path("SRC.OVL"));
        ASSERT_EQ(source.problem, ImportProblem::None);
        // Set after the source is read, so the calls counted are those of the write alone.
        f.fs.failAfter(c.op, c.successes, "No space left on device");
        const ImportResult r = writeImportSlots(f.fs, f.path("DST.OVL"), source);
        EXPECT_EQ(r.problem, ImportProblem::WriteFailed);
        EXPECT_EQ(r.reason, "No space left on device");
        EXPECT_TRUE(r.unchanged);
        // A single call fails and later ones pass again, which is what lets the old bytes be
        // written back after a failure in place.
        EXPECT_EQ(f.fs.failures(c.op), 1);
        EXPECT_EQ(f.bytesOf("DST.OVL"), destination);
        // Counts the directory's entries: source and destination, plus the link where there is
        // one. A temporary file or a journal left behind would raise the number.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(f.dir.path()), {}),
                  c.hardLinked ? 3 : 2);
    }
}

// In place, with the flushes failing from the file's own on: the old bytes
// cannot be made sure of, and the journal stays for the next load.
TEST(ImportShips, WhenPuttingBackFailsTooTheResultSaysSo) {
    Files f;
    f.write("SRC.OVL", fixtures::markedOverlay("1.0", 21, 1));
    f.write("DST.OVL", fixtures::markedOverlay("1.0", 22, 2));
    ASSERT_EQ(::link(f.path("DST.OVL").c_str(), f.path("LINK.OVL").c_str()), 0);
    const ImportSource source = readImportSource(f.fs, f.path("SRC.OVL"));
    // The journal's flush passes as the first. From the second on all flushes fail, so both the
    // import and the attempt to put the old bytes back are struck.
    f.fs.failFrom(Op::Flush, 1, "Input/output error");
    const ImportResult r = writeImportSlots(f.fs, f.path("DST.OVL"), source);
    EXPECT_EQ(r.problem, ImportProblem::WriteFailed);
    // Unlike after a single failure, the caller must not tell the user that the file is as it was.
    EXPECT_FALSE(r.unchanged);
    EXPECT_EQ(r.write.state, platform::DiskState::Unknown);
    // The file has two names: its journal is where loads through either find it.
    EXPECT_EQ(r.write.leftOver, testsupport::sharedJournalOf(f.path("DST.OVL")));
    // The journal holds what is needed to restore the file, so it has to outlive the failed
    // import.
    EXPECT_TRUE(testsupport::fileExists(r.write.leftOver));
}

// The destination is opened once for reading and again for writing. A refusal of the first is
// CannotOpen and of the second WriteFailed, so the result tells an unreadable file from a
// read-only one.
TEST(ImportShips, OpenAndReadFailuresComeBeforeAnyWrite) {
    struct Case {
        const char* what;
        Op op;
        int successes;  // counted from the start of writeImportSlots
        ImportProblem problem;
    };
    const std::vector<Case> cases = {
        {"destination cannot be opened", Op::Open, 0, ImportProblem::CannotOpen},
        {"destination cannot be opened for writing", Op::Open, 1, ImportProblem::WriteFailed},
        {"reading the tag", Op::Read, 0, ImportProblem::ReadFailed},
        {"reading the old bytes", Op::Read, 1, ImportProblem::ReadFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Files f;
        f.write("SRC.OVL", fixtures::markedOverlay("1.2", 31, 1));
        // A 1.0 file is recognised by its first tag read, so with one read let through the next to
        // fail is that of the old bytes.
        const Bytes destination = f.write("DST.OVL", fixtures::markedOverlay("1.0", 32, 2));
        const ImportSource source = readImportSource(f.fs, f.path("SRC.OVL"));
        f.fs.failAfter(c.op, c.successes, "Permission denied");
        const ImportResult r = writeImportSlots(f.fs, f.path("DST.OVL"), source);
        EXPECT_EQ(r.problem, c.problem);
        EXPECT_EQ(r.reason, "Permission denied");
        // Both kinds of writing are counted: Write for changes in place and Append for a new file.
        // The inputs were not written through this file system, so zero is exact.
        EXPECT_EQ(f.fs.calls(Op::Write) + f.fs.calls(Op::Append), 0);
        EXPECT_EQ(f.bytesOf("DST.OVL"), destination);
    }

    Files f;
    f.write("SRC.OVL", fixtures::markedOverlay("1.2", 31, 1));
    // Four tag reads and slot 0 pass; slot 1 fails.
    f.fs.failAfter(Op::Read, 5, "Input/output error");
    const ImportSource broken = readImportSource(f.fs, f.path("SRC.OVL"));
    EXPECT_EQ(broken.problem, ImportProblem::ReadFailed);
    EXPECT_EQ(broken.reason, "Input/output error");
    // Slot 0 had been read by then; it is dropped, so a caller cannot import part of a table.
    EXPECT_TRUE(broken.slots.empty());
}

}  // namespace
}  // namespace velkaro::edit
