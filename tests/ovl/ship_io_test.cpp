/*
 * Exercises reading and writing of craft records in the overlay's table. Each record takes 224
 * bytes; readShip decodes one into a ShipData of record and racks, and writeShip stores the fields
 * back at their offsets without touching the bytes between them. The tests put random or patterned
 * bytes in, then compare fields, whole files or logged write ranges with a separately kept layout.
 * The rest covers refusal: an index outside the table, a file too short for the record, and failed
 * reads and writes, each reported through a Status.
 */
#include "ovl/ship_io.hpp"

#include <gtest/gtest.h>

#include "expected_layout.hpp"
#include "gen_random.hpp"
#include "ovl/craft_fields.hpp"
#include "overlay_gen.hpp"
#include "platform/memory_byte_file.hpp"
#include "support/fault_file_system.hpp"
#include "support/temp_dir.hpp"

namespace velkaro::ovl {
namespace {

using platform::MemoryByteFile;
using platform::Status;

const GameVersion& versionOf(const expected::Release& r) { return *findGameVersion(r.code); }

std::vector<std::uint8_t> generated(const GameVersion& v, std::uint32_t seed = 7) {
    return gen::makeOverlay(gen::defaultOverlaySpec(v, seed));
}

std::uint64_t recordStart(const expected::Release& r, int index) {
    // Index r.ships gives the end of the table. A negative index would wrap to a huge number in
    // the cast.
    return r.table + expected::kRecordSize * static_cast<std::uint64_t>(index);
}

std::int16_t le16(const std::vector<std::uint8_t>& b, std::uint64_t at) {
    // The bytes are widened to int before the shift, and the cast then brings in the sign: FE FF
    // gives 0xFFFE, which becomes -2. Both bytes must lie inside b.
    return static_cast<std::int16_t>(b[at] | (b[at + 1] << 8));
}

// A record and racks with every byte drawn from `seed`.
ShipData randomShip(std::uint64_t seed) {
    // The order of the draws below is fixed, so one seed gives the same ship each time; the round
    // trip test relies on this and makes its expected values a second time.
    gen::GenRandom random(seed);
    ShipData ship;
    ShipRecord& r = ship.record;
    for (std::size_t i = 0; i < 3; ++i) r.shortName.setByte(i, random.byte());
    for (std::size_t i = 0; i < 24; ++i) r.longName.setByte(i, random.byte());
    for (std::size_t i = 0; i < 5; ++i) r.cockpitFileName.setByte(i, random.byte());
    // Keeps the low 16 bits, so negative values occur too and sign handling is covered.
    auto i16 = [&] { return static_cast<std::int16_t>(random.next()); };
    r.enginePower = i16();
    r.forwardShield = i16();
    r.rearShield = i16();
    r.hull = i16();
    r.speed = i16();
    r.acceleration = random.byte();
    r.roll = random.byte();
    r.pitch = random.byte();
    for (auto* field : {&r.energyWeaponType, &r.energyWeaponStartRack, &r.energyWeaponEndRack}) {
        for (std::uint8_t& b : *field) b = random.byte();
    }
    r.laserLinkMode = random.byte();
    r.laserLinkModeByte2 = random.byte();
    for (auto* field :
         {&r.projectileWeaponType, &r.projectileWeaponStartRack, &r.projectileWeaponEndRack}) {
        for (std::uint8_t& b : *field) b = random.byte();
    }
    for (RackEntry& rack : ship.racks) {
        // A braced list is evaluated from left to right, which keeps the four draws in a set
        // order.
        rack = {i16(), i16(), i16(), i16()};
    }
    return ship;
}

TEST(CraftFields, EveryRowHasTheAccessorsOfItsKind) {
    for (const CraftField& f : kCraftFields) {
        SCOPED_TRACE(std::string(f.key));
        // The encoding of a row tells which pair of accessors is filled in: text rows need the
        // text pair, other rows the number pair. A row with the wrong one would leave a user of
        // the table without a function to call.
        if (f.encoding == Encoding::Text) {
            EXPECT_TRUE(f.access.text != nullptr && f.access.setText != nullptr);
        } else {
            EXPECT_TRUE(f.access.number != nullptr && f.access.setNumber != nullptr);
        }
    }
}

TEST(ReadShip, TakesEveryFieldFromItsOffset) {
    for (const expected::Release& r : expected::kReleases) {
        const GameVersion& v = versionOf(r);
        for (int index : {0, 5, r.ships - 1}) {
            std::vector<std::uint8_t> bytes = generated(v);
            std::uint64_t base = recordStart(r, index);
            // Distinct bytes over the record, so a field read from a wrong offset shows.
            for (std::uint64_t i = 0; i < expected::kRecordSize; ++i) {
                // Steps of 3 don't repeat modulo 256 within 224 bytes. For craft 0, offsets 38 and
                // 39 get 0xF2 and 0xF5, so enginePower must read 0xF5F2, that is -2574.
                bytes[base + i] =
                    static_cast<std::uint8_t>(0x80 + i * 3 + static_cast<std::uint64_t>(index));
            }
            MemoryByteFile file(bytes);
            Status why;
            std::optional<ShipData> ship = readShip(file, v, index, &why);
            ASSERT_TRUE(ship) << why.message;
            const ShipRecord& s = ship->record;
            auto at = [&](std::uint64_t offset) { return bytes[base + offset]; };
            std::string context = std::string(r.code) + " craft " + std::to_string(index);
            EXPECT_EQ(s.shortName.str(),
                      std::string(bytes.begin() + base, bytes.begin() + base + 3))
                << context;
            EXPECT_EQ(s.longName.str(),
                      std::string(bytes.begin() + base + 10, bytes.begin() + base + 34))
                << context;
            // The fields don't follow each other without gaps: bytes 44 and 45 or 48 and 49, for
            // example, belong to no field checked here.
            EXPECT_EQ(s.enginePower, le16(bytes, base + 38)) << context;
            EXPECT_EQ(s.forwardShield, le16(bytes, base + 40)) << context;
            EXPECT_EQ(s.rearShield, le16(bytes, base + 42)) << context;
            EXPECT_EQ(s.hull, le16(bytes, base + 46)) << context;
            EXPECT_EQ(s.speed, le16(bytes, base + 50)) << context;
            EXPECT_EQ(s.acceleration, at(52)) << context;
            EXPECT_EQ(s.roll, at(61)) << context;
            EXPECT_EQ(s.pitch, at(63)) << context;
            EXPECT_EQ(s.cockpitFileName.str(),
                      std::string(bytes.begin() + base + 68, bytes.begin() + base + 73))
                << context;
            // Stored field by field, not slot by slot: the four types come first, then four start
            // racks, then four end racks. Slot 2 has its type at 79, its start rack at 83 and its
            // end rack at 87.
            for (std::size_t k = 0; k < 4; ++k) {
                EXPECT_EQ(s.energyWeaponType[k], at(77 + k)) << context;
                EXPECT_EQ(s.energyWeaponStartRack[k], at(81 + k)) << context;
                EXPECT_EQ(s.energyWeaponEndRack[k], at(85 + k)) << context;
            }
            EXPECT_EQ(s.laserLinkMode, at(89)) << context;
            EXPECT_EQ(s.laserLinkModeByte2, at(90)) << context;
            for (std::size_t k = 0; k < 2; ++k) {
                EXPECT_EQ(s.projectileWeaponType[k], at(97 + k)) << context;
                EXPECT_EQ(s.projectileWeaponStartRack[k], at(99 + k)) << context;
                EXPECT_EQ(s.projectileWeaponEndRack[k], at(101 + k)) << context;
            }
            // Twelve entries of four 16-bit values. The last one starts at 106 + 88 = 194 and ends
            // at 202, which leaves 22 bytes of the record behind it.
            for (std::uint64_t j = 0; j < 12; ++j) {
                const RackEntry& rack = ship->racks[j];
                std::uint64_t entry = base + 106 + 8 * j;
                EXPECT_EQ(rack.x, le16(bytes, entry + 0)) << context << " rack " << j;
                EXPECT_EQ(rack.y, le16(bytes, entry + 2)) << context << " rack " << j;
                EXPECT_EQ(rack.z, le16(bytes, entry + 4)) << context << " rack " << j;
                EXPECT_EQ(rack.projectileCount, le16(bytes, entry + 6)) << context << " rack " << j;
            }
        }
    }
}

TEST(ReadShip, DecodesSignedLittleEndianValuesAndKeepsStoredText) {
    const expected::Release& r = expected::kReleases[0];
    gen::OverlaySpec spec = gen::defaultOverlaySpec(versionOf(r), 3);
    const std::uint64_t base = recordStart(r, 0);
    spec.raw = {
        {base + 0, {'X', 0x00, ' '}},
        {base + 10, {'A', 'B', 0x00, 0x00, ' ', 0x00}},
        {base + 38, {0xFF, 0xFF}},  // -1
        {base + 46, {0x34, 0x12}},  // 0x1234
        {base + 50, {0x00, 0x80}},  // -32768
        {base + 52, {0xFF}},
        {base + 106 + 88 + 6, {0xFE, 0xFF}},  // rack 11 projectileCount: -2
        {base + 106 + 0, {0xFF, 0x7F}},       // rack 0 x: 32767
    };
    MemoryByteFile file(gen::makeOverlay(spec));
    std::optional<ShipData> ship = readShip(file, versionOf(r), 0);
    ASSERT_TRUE(ship);
    // Text is returned as stored: neither the zero inside nor the space at the end is dropped. The
    // length argument keeps the zero in the expected string too.
    EXPECT_EQ(ship->record.shortName.str(), std::string("X\0 ", 3));
    EXPECT_EQ(ship->record.longName.str().substr(0, 6), std::string("AB\0\0 \0", 6));
    EXPECT_EQ(ship->record.enginePower, -1);
    EXPECT_EQ(ship->record.hull, 0x1234);
    EXPECT_EQ(ship->record.speed, -32768);
    // Single bytes are unsigned, unlike the 16-bit values: FF is 255 here, not -1.
    EXPECT_EQ(ship->record.acceleration, 255);
    EXPECT_EQ(ship->racks[11].projectileCount, -2);
    EXPECT_EQ(ship->racks[0].x, 32767);
}

TEST(WriteShip, PutsValuesAtTheirAbsoluteOffsets) {
    const expected::Release& r = expected::kReleases[3];
    const GameVersion& v = versionOf(r);
    MemoryByteFile file(generated(v));
    ShipData ship = randomShip(1);
    ship.record.hull = -2;
    // Two characters for a three-byte field: the missing one becomes a space, seen in the file as
    // "BW ".
    ship.record.shortName = "BW";
    ship.racks[11].projectileCount = 0x0102;
    ASSERT_TRUE(writeShip(file, v, 17, ship.record, ship.racks));
    const std::vector<std::uint8_t>& b = file.bytes();
    // 181077 + 17 * 224 = 184885
    EXPECT_EQ(b[184885 + 46], 0xFE);
    EXPECT_EQ(b[184885 + 47], 0xFF);
    EXPECT_EQ(std::string(b.begin() + 184885, b.begin() + 184888), "BW ");
    // 106 + 11 * 8 + 6 = 200 is projectileCount of rack 11; 0x0102 is stored low byte first.
    EXPECT_EQ(b[184885 + 200], 0x02);
    EXPECT_EQ(b[184885 + 201], 0x01);
}

TEST(WriteShip, RoundTripsEveryCraftOfEveryRelease) {
    for (const expected::Release& r : expected::kReleases) {
        const GameVersion& v = versionOf(r);
        MemoryByteFile file(generated(v));
        // The whole table is written before the first read, so a write that damages an earlier
        // record is found. Each craft gets its own seed, so that mixed-up records don't compare
        // equal.
        for (int i = 0; i < r.ships; ++i) {
            ShipData ship = randomShip(static_cast<std::uint64_t>(i) * 31 + 5);
            ASSERT_TRUE(writeShip(file, v, i, ship.record, ship.racks)) << r.code << " " << i;
        }
        for (int i = 0; i < r.ships; ++i) {
            std::optional<ShipData> back = readShip(file, v, i);
            ASSERT_TRUE(back) << r.code << " " << i;
            EXPECT_EQ(*back, randomShip(static_cast<std::uint64_t>(i) * 31 + 5))
                << r.code << " " << i;
        }
        EXPECT_EQ(file.size(), r.tableEnd + gen::kBytesAfterTable);
    }
}

TEST(WriteShip, ChangesEveryOwnedByteAndNothingElse) {
    for (const expected::Release& r : expected::kReleases) {
        const GameVersion& v = versionOf(r);
        // ships - 5 equals the standard count, so it is the first index past the standard craft.
        for (int index : {0, 9, r.ships - 5, r.ships - 1}) {
            const std::vector<std::uint8_t> before = generated(v, 11);
            MemoryByteFile file(before);
            // Every field the inverse of what the file holds: each owned byte must change.
            std::optional<ShipData> old = readShip(file, v, index);
            ASSERT_TRUE(old);
            std::vector<std::uint8_t> inverted(
                before.begin() + static_cast<std::ptrdiff_t>(recordStart(r, index)),
                before.begin() + static_cast<std::ptrdiff_t>(recordStart(r, index) + 224));
            // The operator works on int, so the cast brings the result back to one byte. A byte
            // never equals its inverse, which makes an owned byte that was skipped visible.
            for (std::uint8_t& b : inverted) b = static_cast<std::uint8_t>(~b);
            ShipData ship = decodeShip(std::span<const std::uint8_t, 224>(inverted.data(), 224));
            ASSERT_TRUE(writeShip(file, v, index, ship.record, ship.racks));

            const std::vector<std::uint8_t>& after = file.bytes();
            ASSERT_EQ(after.size(), before.size());
            std::vector<bool> owned = expected::ownedByShip(r, index, before.size());
            for (std::size_t at = 0; at < before.size(); ++at) {
                if (owned[at]) {
                    ASSERT_EQ(after[at], static_cast<std::uint8_t>(~before[at]))
                        << r.code << " craft " << index << " owned byte " << at;
                } else {
                    // The message gives the distance from the record start; the cast to a signed
                    // type shows bytes in front of the record as a negative number.
                    ASSERT_EQ(after[at], before[at])
                        << r.code << " craft " << index << " byte " << at << " (record offset "
                        << static_cast<std::int64_t>(at - recordStart(r, index)) << ")";
                }
            }
        }
    }
}

TEST(WriteShip, WritesOnlyOwnedRangesEvenThroughTheFileInterface) {
    // Writing back what was read changes nothing, also through a real file.
    testsupport::TempDir dir;
    const GameVersion& v = *findGameVersion("1.1a");
    const std::vector<std::uint8_t> original = generated(v, 4);
    testsupport::writeTestFile(dir.file("XW.OVL"), original);
    auto file = platform::realFileSystem().open(dir.file("XW.OVL"), platform::OpenMode::ReadWrite);
    ASSERT_TRUE(file);
    for (int i = 0; i < v.shipCount; ++i) {
        std::optional<ShipData> ship = readShip(*file, v, i);
        ASSERT_TRUE(ship);
        ASSERT_TRUE(writeShip(*file, v, i, ship->record, ship->racks));
    }
    // Flushed and closed before the file is read again by path, so that writes still held in a
    // buffer can't be missed.
    ASSERT_TRUE(file->flush());
    file.reset();
    EXPECT_EQ(testsupport::readFileBytes(dir.file("XW.OVL")), original);
}

// Records where writes go; the bytes themselves land in a memory file.
class WriteSpy final : public platform::ByteFile {
public:
    explicit WriteSpy(std::vector<std::uint8_t> bytes) : inner_(std::move(bytes)) {}
    std::uint64_t size() const override { return inner_.size(); }
    Status read(std::uint64_t offset, std::span<std::uint8_t> out) override {
        return inner_.read(offset, out);
    }
    Status write(std::uint64_t offset, std::span<const std::uint8_t> data) override {
        // A half-open range: the end is one past the last byte. It is logged before the write, so
        // a failing write would count too.
        written.push_back({offset, offset + data.size()});
        return inner_.write(offset, data);
    }
    Status flush() override { return Status::success(); }
    std::vector<expected::Range> written;

private:
    MemoryByteFile inner_;
};

TEST(WriteShip, NeverRewritesAByteItDoesNotOwnEvenWithItsOwnValue) {
    for (const expected::Release& r : expected::kReleases) {
        const GameVersion& v = versionOf(r);
        // A comparison of contents can't tell a byte that was rewritten with its own value from
        // one left alone; the logged ranges can.
        WriteSpy file(generated(v));
        const int index = r.ships - 1;
        ShipData ship = randomShip(4);
        ASSERT_TRUE(writeShip(file, v, index, ship.record, ship.racks));
        std::vector<bool> owned = expected::ownedByShip(r, index, file.size());
        std::vector<bool> covered(file.size(), false);
        for (const expected::Range& w : file.written) {
            for (std::uint64_t at = w.begin; at < w.end; ++at) {
                ASSERT_TRUE(owned[at]) << r.code << " wrote byte " << at;
                covered[at] = true;
            }
        }
        // Equality covers the other direction: no owned byte was left out.
        EXPECT_EQ(covered, owned) << r.code;
    }
}

TEST(ShipIo, ShortFileGivesAnErrorAndIsLeftAlone) {
    const expected::Release& r = expected::kReleases[1];
    const GameVersion& v = versionOf(r);
    gen::OverlaySpec spec = gen::defaultOverlaySpec(v, 5);
    // Craft 2 is whole; craft 3 stops at its offset 100, before the racks at 106.
    spec.size = recordStart(r, 3) + 100;  // tag present, craft 3 cut in the middle
    const std::vector<std::uint8_t> before = gen::makeOverlay(spec);
    MemoryByteFile file(before);
    ASSERT_NE(detectGameVersion(file), nullptr);

    EXPECT_TRUE(readShip(file, v, 2));
    Status why;
    EXPECT_FALSE(readShip(file, v, 3, &why));
    // The size needed is the end of the requested record, not of the table; checkOverlaySize below
    // asks for the whole table and refuses as well.
    EXPECT_EQ(why.message, "file is " + std::to_string(recordStart(r, 3) + 100) + " bytes, needs " +
                               std::to_string(recordStart(r, 4)));
    EXPECT_FALSE(readShip(file, v, r.ships - 1, &why));
    EXPECT_FALSE(why.ok);

    ShipData ship = randomShip(9);
    // The size is checked before the first write, otherwise the fields that still fit would
    // already be changed.
    EXPECT_FALSE(writeShip(file, v, 3, ship.record, ship.racks).ok);
    EXPECT_FALSE(writeShip(file, v, r.ships - 1, ship.record, ship.racks).ok);
    EXPECT_EQ(file.bytes(), before);
    EXPECT_FALSE(checkOverlaySize(file, v).ok);
}

TEST(ShipIo, IndexOutsideTheTableIsAnError) {
    for (const expected::Release& r : expected::kReleases) {
        const GameVersion& v = versionOf(r);
        // A file long enough that the index check, not the size check, must refuse.
        gen::OverlaySpec spec = gen::defaultOverlaySpec(v, 2);
        // Room for ten more records: the one at index ships + 1 would end at tableEnd + 448, well
        // inside the 2240 bytes added.
        spec.size = r.tableEnd + 10 * 224;
        const std::vector<std::uint8_t> before = gen::makeOverlay(spec);
        MemoryByteFile file(before);
        ShipData ship = randomShip(3);
        for (int index : {-1, r.ships, r.ships + 1}) {
            Status why;
            EXPECT_FALSE(readShip(file, v, index, &why)) << r.code << " " << index;
            EXPECT_FALSE(why.ok);
            EXPECT_FALSE(writeShip(file, v, index, ship.record, ship.racks).ok)
                << r.code << " " << index;
        }
        EXPECT_EQ(file.bytes(), before);
        EXPECT_TRUE(readShip(file, v, r.ships - 1));
    }
}

TEST(WriteShip, ReportsAFailedWrite) {
    testsupport::TempDir dir;
    const GameVersion& v = *findGameVersion("1.0");
    testsupport::writeTestFile(dir.file("XW.OVL"), generated(v));
    testsupport::FaultFileSystem faults(platform::realFileSystem());
    auto file = faults.open(dir.file("XW.OVL"), platform::OpenMode::ReadWrite);
    ASSERT_TRUE(file);
    ShipData ship = randomShip(2);
    // Four writes succeed and the fifth fails, so the error arises in the middle of a record and
    // still has to reach the caller with its message.
    faults.failAfter(testsupport::Op::Write, 4, "No space left on device");
    Status status = writeShip(*file, v, 0, ship.record, ship.racks);
    EXPECT_FALSE(status.ok);
    EXPECT_EQ(status.message, "No space left on device");
    faults.failNext(testsupport::Op::Read, "Input/output error");
    Status why;
    EXPECT_FALSE(readShip(*file, v, 0, &why));
    EXPECT_EQ(why.message, "Input/output error");
}

}  // namespace
}  // namespace velkaro::ovl
