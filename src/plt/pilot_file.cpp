/*
 * Translates between a pilot record and the nine bytes that hold it, and maps rank and rating
 * texts to the numbers stored. Reading goes from the size check through one read to decodePilot;
 * writing encodes first, then checks the size, writes and flushes, stopping at the first failure.
 * The byte array begins at file byte 1, so a field's offset goes through at() before it indexes
 * the array.
 */
#include "plt/pilot_file.hpp"

#include <string>
#include <utility>

namespace velkaro::pilots {

namespace {

using pilot_layout::Field;
using platform::Status;

// Index in PilotBytes of a field's first byte; in range by the layout's asserts.
constexpr std::size_t at(Field f) { return f.offset - pilot_layout::kOwned.offset; }

std::uint16_t u16le(const PilotBytes& b, Field f) {
    return static_cast<std::uint16_t>(b[at(f)] | (b[at(f) + 1] << 8));
}

// Assembled unsigned so that the top byte can be shifted into the sign bit: FE FF FF FF gives -2.
std::int32_t i32le(const PilotBytes& b, Field f) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v |= std::uint32_t{b[at(f) + i]} << (8 * i);
    return static_cast<std::int32_t>(v);
}

void putU16le(PilotBytes& b, Field f, std::uint16_t v) {
    b[at(f)] = static_cast<std::uint8_t>(v & 0xFF);
    b[at(f) + 1] = static_cast<std::uint8_t>(v >> 8);
}

void putI32le(PilotBytes& b, Field f, std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    for (std::size_t i = 0; i < 4; ++i) b[at(f) + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

Status checkSize(const platform::ByteFile& file) {
    if (file.size() >= pilot_layout::kMinimumFileSize) return Status::success();
    return Status::failure("the file is " + std::to_string(file.size()) +
                           " bytes long; a pilot file has at least " +
                           std::to_string(pilot_layout::kMinimumFileSize) + " bytes");
}

// Only lower bounds are kept, so the table's order decides: the first band whose bound is reached
// wins. 48535 falls short of Ace and is Veteran, while 65534 is still Ace.
struct RatingBand {
    std::uint16_t lowest;  // points from here up to the next band
    std::string_view name;
};
// Highest first; 0 points is no rating.
constexpr std::array<RatingBand, 5> kRatingBands = {{
    {65535, "Top Ace"},
    {48536, "Ace"},
    {32536, "Veteran"},
    {15536, "Officer"},
    {1, "Rookie"},
}};

struct RatingPoints {
    std::string_view name;
    std::uint16_t points;
};
// Apart from Rookie's, each value lies in the band of the same name and is shown again as the
// rating it was written for: 49535 is at least 48536 and below 65535, so Ace. Rookie's 0 is shown
// as no rating.
constexpr std::array<RatingPoints, 5> kPointsWritten = {{
    {"Top Ace", 65535},
    {"Ace", 49535},
    {"Veteran", 33535},
    {"Officer", 16535},
    {"Rookie", 0},
}};

}  // namespace

PilotRecord decodePilot(const PilotBytes& b) {
    using namespace pilot_layout;
    PilotRecord r;
    r.killed = b[at(kKilled)] == 1;
    r.captured = b[at(kCaptured)] == 1;
    r.rankCode = b[at(kRankCode)];
    r.score = i32le(b, kScore);
    r.ratingPoints = u16le(b, kRatingPoints);
    return r;
}

PilotBytes encodePilot(const PilotRecord& r) {
    using namespace pilot_layout;
    // The fields cover all nine bytes, as the layout's asserts demand, so each of these zeros is
    // overwritten below.
    PilotBytes b{};
    b[at(kKilled)] = r.killed ? 1 : 0;
    b[at(kCaptured)] = r.captured ? 1 : 0;
    b[at(kRankCode)] = r.rankCode;
    putI32le(b, kScore, r.score);
    putU16le(b, kRatingPoints, r.ratingPoints);
    return b;
}

std::optional<PilotBytes> readPilotBytes(platform::ByteFile& file, Status* why) {
    Status status = checkSize(file);
    PilotBytes bytes{};
    // A short file skips the read, and its size failure is what reaches `why`. On success `why` is
    // left untouched.
    if (status) status = file.read(pilot_layout::kOwned.offset, bytes);
    if (!status) {
        if (why) *why = std::move(status);
        return std::nullopt;
    }
    return bytes;
}

std::optional<PilotRecord> readPilot(platform::ByteFile& file, Status* why) {
    auto bytes = readPilotBytes(file, why);
    if (!bytes) return std::nullopt;
    return decodePilot(*bytes);
}

Status writePilotBytes(platform::ByteFile& file, const PilotBytes& bytes) {
    if (Status size = checkSize(file); !size) return size;
    // Flushed only after a write that succeeded, so the first failure is the one reported.
    if (Status written = file.write(pilot_layout::kOwned.offset, bytes); !written) return written;
    return file.flush();
}

Status writePilot(platform::ByteFile& file, const PilotRecord& record) {
    return writePilotBytes(file, encodePilot(record));
}

std::optional<std::string_view> rankName(std::uint8_t code) {
    if (code >= kRankNames.size()) return std::nullopt;
    return kRankNames[code];
}

std::uint8_t rankCodeOf(std::string_view name) {
    for (std::size_t code = 0; code < kRankNames.size(); ++code)
        if (kRankNames[code] == name) return static_cast<std::uint8_t>(code);
    // Also the code of "Flight Cadet": the result alone does not tell that rank from an unknown
    // name.
    return 0;
}

std::optional<std::string_view> ratingForPoints(std::uint16_t points) {
    for (const RatingBand& band : kRatingBands)
        if (points >= band.lowest) return band.name;
    return std::nullopt;
}

std::uint16_t pointsForRating(std::string_view rating) {
    for (const RatingPoints& entry : kPointsWritten)
        if (entry.name == rating) return entry.points;
    return 0;
}

}  // namespace velkaro::pilots
