// The byte side of pilot files: the five fields at bytes 1 to 9, the size
// check, and the rank and rating tables.
#include "plt/pilot_file.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pilot_gen.hpp"
#include "platform/memory_byte_file.hpp"
#include "support/fault_file_system.hpp"
#include "support/temp_dir.hpp"

namespace velkaro::pilots {
namespace {

using platform::MemoryByteFile;
using platform::Status;
using Bytes = std::vector<std::uint8_t>;

// The values sit at the edges of their types, so a field read with the wrong width, sign or offset
// fails. The score covers both ends of a signed 32-bit number, and a rating read as signed 16-bit
// would turn 65535 into -1.
TEST(PilotFileRead, DecodesTheFieldsAtTheirOffsets) {
    struct Case {
        gen::PilotSpec spec;
        PilotRecord expected;
    };
    const std::vector<Case> cases = {
        {{.seed = 3, .killed = 1, .captured = 0, .rank = 5, .score = -1, .rating = 65535},
         {true, false, 5, -1, 65535}},
        {{.seed = 4, .killed = 0, .captured = 1, .rank = 0, .score = 2147483647, .rating = 0},
         {false, true, 0, 2147483647, 0}},
        // Only 1 is yes; the rank byte is kept as it is.
        {{.seed = 5,
          .killed = 2,
          .captured = 255,
          .rank = 200,
          .score = -2147483647 - 1,
          .rating = 0x8001},
         {false, false, 200, -2147483647 - 1, 0x8001}},
    };
    for (const Case& c : cases) {
        MemoryByteFile file(gen::makePilot(c.spec));
        Status why;
        const auto record = readPilot(file, &why);
        // Stops the test here, because the next line dereferences the record.
        ASSERT_TRUE(record) << why.message;
        EXPECT_EQ(*record, c.expected) << "seed " << c.spec.seed;
    }
}

TEST(PilotFileWrite, WritesBytesOneToNineLittleEndianAndNothingElse) {
    // The old killed and rank bytes differ from the ones written below, so a byte the writer
    // skipped would show.
    const Bytes before = gen::makePilot({.seed = 11, .size = 64, .killed = 7, .rank = 9});
    MemoryByteFile file(before);
    ASSERT_TRUE(writePilot(file, {true, true, 3, -2, 0xC17F}));
    Bytes expected = before;
    const std::uint8_t owned[] = {1, 1, 3, 0xFE, 0xFF, 0xFF, 0xFF, 0x7F, 0xC1};
    // Only bytes 1 to 9 are replaced; byte 0 and bytes 10 to 63 keep their old values, and the
    // comparison of the whole buffer covers them too. Score -2 becomes FE FF FF FF and rating
    // 0xC17F becomes 7F C1.
    std::copy(std::begin(owned), std::end(owned), expected.begin() + 1);
    EXPECT_EQ(file.bytes(), expected);

    // Flags are written as 0 and 1 only.
    ASSERT_TRUE(writePilot(file, {false, false, 0, 0x01020304, 0}));
    EXPECT_EQ(file.bytes()[1], 0);
    EXPECT_EQ(file.bytes()[2], 0);
    // The score 0x01020304 has four different bytes, so their order is visible: the lowest, 04,
    // comes first at byte 4 and the highest, 01, last at byte 7.
    EXPECT_EQ(file.bytes()[4], 0x04);
    EXPECT_EQ(file.bytes()[7], 0x01);
}

// The last field ends at byte 9, so ten bytes is the smallest size that holds them all. Byte 0
// must keep its 0xAA.
TEST(PilotFileWrite, ExactlyTenBytesIsEnough) {
    MemoryByteFile file(Bytes(10, 0xAA));
    ASSERT_TRUE(writePilot(file, {true, false, 1, 5, 7}));
    EXPECT_EQ(file.bytes(), (Bytes{0xAA, 1, 0, 1, 5, 0, 0, 0, 7, 0}));
    EXPECT_TRUE(readPilot(file));
}

TEST(PilotFileShort, ShorterThanTenBytesIsRefusedAndNeverExtended) {
    // Size 4 ends just before the score and size 9 cuts the rating in half, so a reader that
    // checked only the start of a field would pass the wrong files.
    for (std::size_t size : {0u, 1u, 4u, 9u}) {
        const Bytes before(size, 0x5A);
        MemoryByteFile file(before);
        Status why;
        EXPECT_FALSE(readPilot(file, &why)) << size;
        EXPECT_EQ(why.message, "the file is " + std::to_string(size) +
                                   " bytes long; a pilot file has at least 10 bytes");
        const Status written = writePilot(file, {true, true, 5, 100, 65535});
        EXPECT_FALSE(written) << size;
        // Reading and writing must refuse with the same message, and the buffer must not be partly
        // written.
        EXPECT_EQ(written.message, why.message);
        EXPECT_EQ(file.bytes(), before) << size;
    }
}

TEST(PilotFileFaults, ReadWriteAndFlushFailuresComeBackWithTheirReason) {
    testsupport::TempDir dir;
    const std::string path = dir.file("FAULT.PLT");
    const Bytes original = gen::makePilot({.seed = 21});
    testsupport::writeTestFile(path, original);
    testsupport::FaultFileSystem fs(platform::realFileSystem());

    auto file = fs.open(path, platform::OpenMode::ReadWrite);
    ASSERT_TRUE(file);
    // A failure is armed for the next call of that kind only, so it has to be set right before the
    // call under test.
    fs.failNext(testsupport::Op::Read, "Input/output error");
    Status why;
    EXPECT_FALSE(readPilot(*file, &why));
    EXPECT_EQ(why.message, "Input/output error");

    fs.failNext(testsupport::Op::Write, "No space left on device");
    EXPECT_EQ(writePilot(*file, {true, true, 5, 1, 1}).message, "No space left on device");
    // This count has to be taken before the next write, which does reach the flush.
    EXPECT_EQ(fs.calls(testsupport::Op::Flush), 0) << "no flush after a failed write";

    fs.failNext(testsupport::Op::Flush, "Disk quota exceeded");
    EXPECT_EQ(writePilot(*file, {true, true, 5, 1, 1}).message, "Disk quota exceeded");
    // Only the size is compared, since the write itself went through before its flush failed and
    // may have changed the bytes.
    EXPECT_EQ(testsupport::readFileBytes(path).size(), original.size());
}

TEST(PilotRanks, CodesAndNamesBothWays) {
    const std::vector<std::pair<std::uint8_t, const char*>> names = {
        {0, "Flight Cadet"}, {1, "Flight Officer"}, {2, "Lieutenant"},
        {3, "Captain"},      {4, "Commander"},      {5, "General"},
    };
    for (const auto& [code, name] : names) {
        EXPECT_EQ(rankName(code), name);
        EXPECT_EQ(rankCodeOf(name), code);
    }
    // The code is printed as an int, because a std::uint8_t would come out as a character.
    for (std::uint8_t code : {6, 7, 255}) EXPECT_FALSE(rankName(code)) << int(code);
    // Exact and case-sensitive; anything else is a cadet.
    for (const char* text : {"", "general", "General ", " General", "Major"})
        EXPECT_EQ(rankCodeOf(text), 0) << text;
}

}  // namespace
}  // namespace velkaro::pilots
