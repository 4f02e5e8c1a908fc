/*
 * Checks reading and writing of little-endian numbers in a byte buffer whose place in the file is
 * given by a base offset. Both classes remember their first access past the end and report it as a
 * file offset. From then on the reader gives zeros and the writer changes nothing, so a caller can
 * check once after a run of accesses.
 */
#include "ovl/byte_io.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace velkaro::ovl {
namespace {

TEST(ByteReader, ReadsLittleEndianValues) {
    const std::vector<std::uint8_t> data = {0x34, 0x12, 0xFF, 0xFF, 0x00, 0x80,
                                            0x78, 0x56, 0x34, 0x12, 0xFE};
    ByteReader in(data);
    EXPECT_EQ(in.u8(0), 0x34);
    EXPECT_EQ(in.u16le(0), 0x1234);
    EXPECT_EQ(in.i16le(0), 0x1234);
    EXPECT_EQ(in.u16le(2), 0xFFFF);
    EXPECT_EQ(in.i16le(2), -1);
    EXPECT_EQ(in.i16le(4), -32768);
    EXPECT_EQ(in.u32le(6), 0x12345678u);
    // Bytes 2 to 5 are FF FF 00 80, lowest first, hence 0x8000FFFF, a negative number when signed.
    EXPECT_EQ(in.i32le(2), static_cast<std::int32_t>(0x8000FFFFu));
    EXPECT_EQ(in.u8(10), 0xFE);
    std::vector<std::uint8_t> out(3);
    // Reads 8 to 10 and so ends exactly on the last of the 11 bytes, which is still in bounds.
    in.bytes(8, out);
    EXPECT_EQ(out, (std::vector<std::uint8_t>{0x34, 0x12, 0xFE}));
    EXPECT_TRUE(in.ok());
}

TEST(ByteReader, KeepsTheFirstOutOfBoundsAccessWithItsFileOffset) {
    const std::vector<std::uint8_t> data(10, 0xAA);
    ByteReader in(data, 1000);
    EXPECT_EQ(in.u16le(8), 0xAAAA);
    EXPECT_EQ(in.u32le(7), 0u);  // needs 7..10
    EXPECT_FALSE(in.ok());
    EXPECT_EQ(in.errorOffset(), 1007u);
    EXPECT_EQ(in.status().message, "read of 4 bytes at 1007 passes the end of the data at 1010");
    // Later reads give zero and do not replace the first error.
    EXPECT_EQ(in.u8(0), 0);
    std::vector<std::uint8_t> out(2, 0x55);
    in.bytes(0, out);
    EXPECT_EQ(out, (std::vector<std::uint8_t>{0, 0}));
    EXPECT_EQ(in.errorOffset(), 1007u);
}

TEST(ByteReader, HugeOffsetsDoNotWrapAround) {
    const std::vector<std::uint8_t> data(4);
    ByteReader in(data);
    // Adding the two bytes to this offset would wrap round to 1, which a plain comparison with the
    // size of 4 would accept.
    in.u16le(static_cast<std::size_t>(-1));
    EXPECT_FALSE(in.ok());
}

TEST(ByteWriter, WritesLittleEndianValuesAndNothingPastTheEnd) {
    std::vector<std::uint8_t> data(12, 0xEE);
    ByteWriter out(data, 50);
    out.u8(0, 0x01);
    out.i16le(1, -2);
    out.u16le(3, 0xBEEF);
    out.u32le(5, 0x12345678u);
    out.i32le(9, -1);  // needs 9..12: one byte too many
    EXPECT_FALSE(out.ok());
    EXPECT_EQ(out.errorOffset(), 59u);
    // Bytes 9 to 11 keep their filler: a value that does not fit is not written in part.
    EXPECT_EQ(data, (std::vector<std::uint8_t>{0x01, 0xFE, 0xFF, 0xEF, 0xBE, 0x78, 0x56, 0x34, 0x12,
                                               0xEE, 0xEE, 0xEE}));
    out.u8(11, 0);  // after a failure nothing more is written
    EXPECT_EQ(data[11], 0xEE);
}

}  // namespace
}  // namespace velkaro::ovl
