/*
 * Checks a file system wrapper that passes calls on to the real one and makes chosen calls fail
 * with a chosen message. A test arms a fault for one kind of call (Op), makes the calls, and then
 * looks at the returned results and at what is really on disk. Files opened or created through the
 * wrapper share its faults, so a fault armed after open or create still reaches the calls made on
 * that file.
 */
#include "support/fault_file_system.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/temp_dir.hpp"

namespace velkaro::testsupport {
namespace {

using platform::OpenMode;
using platform::Status;

class FaultFileSystemTest : public ::testing::Test {
protected:
    void SetUp() override { std::ofstream(dir.file("f"), std::ios::binary) << "abcdef"; }
    TempDir dir;
    FaultFileSystem faults{platform::realFileSystem()};
};

TEST_F(FaultFileSystemTest, FailsTheChosenWriteOnceAndPassesTheRest) {
    auto file = faults.open(dir.file("f"), OpenMode::ReadWrite);
    ASSERT_TRUE(file);
    // One write is let through before the fault: the write at 0 succeeds, the one at 1 fails, and
    // the one at 2 succeeds again.
    faults.failAfter(Op::Write, 1, "No space left on device");
    const std::vector<std::uint8_t> x = {'X'};
    EXPECT_TRUE(file->write(0, x));
    Status second = file->write(1, x);
    EXPECT_FALSE(second.ok);
    EXPECT_EQ(second.message, "No space left on device");
    EXPECT_TRUE(file->write(2, x));
    file.reset();
    // Byte 1 is still 'b', so the failed write changed nothing on disk.
    EXPECT_EQ(readFileBytes(dir.file("f")),
              (std::vector<std::uint8_t>{'X', 'b', 'X', 'd', 'e', 'f'}));
    // A failed call is counted as a call too.
    EXPECT_EQ(faults.calls(Op::Write), 3);
    EXPECT_EQ(faults.failures(Op::Write), 1);
}

TEST_F(FaultFileSystemTest, FailsEachKindOfCallItIsToldTo) {
    faults.failNext(Op::Open, "Permission denied");
    Status why;
    EXPECT_FALSE(faults.open(dir.file("f"), OpenMode::ReadOnly, &why));
    EXPECT_EQ(why.message, "Permission denied");
    EXPECT_TRUE(faults.open(dir.file("f"), OpenMode::ReadOnly));

    // Unlike failNext, this fault stays armed from call to call until clear().
    faults.failAlways(Op::List, "Input/output error");
    EXPECT_FALSE(faults.list(dir.path()));
    EXPECT_FALSE(faults.list(dir.path()));
    faults.clear();
    EXPECT_TRUE(faults.list(dir.path()));

    faults.failNext(Op::Create, "disk full");
    EXPECT_FALSE(faults.create(dir.path(), "g", &why));
    EXPECT_EQ(why.message, "disk full");
    faults.failNext(Op::Replace, "busy");
    EXPECT_FALSE(faults.replace(dir.file("f"), dir.file("g")).ok);
    faults.failNext(Op::SyncDirectory, "Input/output error");
    EXPECT_FALSE(faults.syncDirectory(dir.path()).ok);
    EXPECT_TRUE(faults.syncDirectory(dir.path()).ok);
    faults.failNext(Op::Identify, "Stale file handle");
    EXPECT_FALSE(faults.identify(dir.file("f")));
    EXPECT_TRUE(faults.identify(dir.file("f")));
    faults.failNext(Op::Remove, "busy");
    EXPECT_FALSE(faults.remove(dir.file("f")).ok);
    // The failed replace and the failed remove both left f where it was, and no g appeared.
    EXPECT_TRUE(fileExists(dir.file("f")));
    EXPECT_FALSE(fileExists(dir.file("g")));

    auto file = faults.open(dir.file("f"), OpenMode::ReadWrite);
    ASSERT_TRUE(file);
    // Two faults wait side by side. The read uses up only its own, so the flush still fails later.
    faults.failNext(Op::Read, "Input/output error");
    faults.failNext(Op::Flush, "Input/output error");
    std::vector<std::uint8_t> out(1);
    EXPECT_FALSE(file->read(0, out).ok);
    EXPECT_TRUE(file->read(0, out).ok);
    EXPECT_FALSE(file->flush().ok);
    EXPECT_TRUE(file->flush().ok);
}

TEST_F(FaultFileSystemTest, FailsEachStepOfANewFile) {
    const std::vector<std::uint8_t> x = {'X'};
    for (Op op : {Op::Append, Op::SetAttributes, Op::Flush, Op::Link}) {
        SCOPED_TRACE(static_cast<int>(op));
        auto made = faults.create(dir.path(), "g");
        ASSERT_TRUE(made);
        faults.failNext(op, "No space left on device");
        // A braced list is evaluated left to right, so the steps run in this order, and a failed
        // step does not stop the next ones.
        const Status steps[] = {made->write(x), made->setAttributes({.mode = 0644}, false),
                                made->flush(), made->link("g")};
        int failed = 0;
        for (const Status& st : steps) failed += st.ok ? 0 : 1;
        EXPECT_EQ(failed, 1);
        EXPECT_EQ(fileExists(dir.file("g")), op != Op::Link);
        // Link refuses a name that is taken, so g has to go before the next round.
        std::filesystem::remove(dir.file("g"));
    }
}

}  // namespace
}  // namespace velkaro::testsupport
