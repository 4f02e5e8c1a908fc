/*
 * Checks that an in-memory file reads and writes inside its fixed size, and that a refused access
 * changes neither the file nor the caller's buffer.
 */
#include "platform/memory_byte_file.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace velkaro::platform {
namespace {

TEST(MemoryByteFile, ReadsAndWritesWithinItsSizeOnly) {
    MemoryByteFile file({1, 2, 3, 4, 5});
    const std::vector<std::uint8_t> two = {8, 9};
    EXPECT_TRUE(file.write(3, two));
    EXPECT_EQ(file.bytes(), (std::vector<std::uint8_t>{1, 2, 3, 8, 9}));
    Status past = file.write(4, two);
    EXPECT_FALSE(past.ok);
    EXPECT_EQ(past.message, "write of 2 bytes at 4 passes the end of the file (5 bytes)");
    // Adding 2 to this offset wraps round to 1 in 64 bits, so a plain offset + size check would
    // let it through.
    EXPECT_FALSE(file.write(std::numeric_limits<std::uint64_t>::max(), two).ok);
    EXPECT_EQ(file.size(), 5u);
    EXPECT_EQ(file.bytes(), (std::vector<std::uint8_t>{1, 2, 3, 8, 9}));
    std::vector<std::uint8_t> out(2, 0x77);
    EXPECT_FALSE(file.read(4, out).ok);
    EXPECT_EQ(out, (std::vector<std::uint8_t>{0x77, 0x77}));
    EXPECT_TRUE(file.read(0, out));
    EXPECT_EQ(out, (std::vector<std::uint8_t>{1, 2}));
}

}  // namespace
}  // namespace velkaro::platform
