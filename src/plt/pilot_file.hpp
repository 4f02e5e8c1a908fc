#pragma once
// The five values the editor owns in a pilot file (.PLT): killed and captured
// flags, rank code, tour-of-duty score and rating points, at bytes 1 to 9.
// Byte 0 and everything from byte 10 on belong to the game and are never
// read or written.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/file_system.hpp"

namespace velkaro::pilots {

namespace pilot_layout {

struct Field {
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
    constexpr std::uint32_t end() const { return offset + size; }
};

inline constexpr Field kKilled{1, 1};
inline constexpr Field kCaptured{2, 1};
inline constexpr Field kRankCode{3, 1};
inline constexpr Field kScore{4, 4};         // signed 32-bit, little-endian
inline constexpr Field kRatingPoints{8, 2};  // unsigned 16-bit, little-endian

// Every field in file order.
inline constexpr std::array<Field, 5> kFields = {kKilled, kCaptured, kRankCode, kScore,
                                                 kRatingPoints};
// The one run of bytes a read or a write touches.
inline constexpr Field kOwned{kKilled.offset, kRatingPoints.end() - kKilled.offset};
// A shorter file cannot hold the fields.
inline constexpr std::uint64_t kMinimumFileSize = kOwned.end();

constexpr bool fieldsFillTheOwnedRun() {
    std::uint32_t at = kOwned.offset;
    for (const Field& f : kFields) {
        if (f.size == 0 || f.offset != at) return false;
        at = f.end();
    }
    return at == kOwned.end();
}

static_assert(fieldsFillTheOwnedRun(), "the fields lie back to back from byte 1");
static_assert(kOwned.offset == 1 && kOwned.end() == 10, "byte 0 and bytes 10 on are the game's");
static_assert(kScore.size == sizeof(std::int32_t) && kRatingPoints.size == sizeof(std::uint16_t));

}  // namespace pilot_layout

struct PilotRecord {
    bool killed = false;    // stored 1; any other byte reads as false
    bool captured = false;  // the same
    std::uint8_t rankCode = 0;
    std::int32_t score = 0;
    std::uint16_t ratingPoints = 0;

    bool operator==(const PilotRecord&) const = default;
};

using PilotBytes = std::array<std::uint8_t, pilot_layout::kOwned.size>;

// The fields held in bytes 1 to 9 (element 0 is file byte 1).
PilotRecord decodePilot(const PilotBytes& bytes);
PilotBytes encodePilot(const PilotRecord& record);

// Reads bytes 1 to 9; nullopt with the reason in `why` when the file is
// shorter than 10 bytes or the read fails.
std::optional<PilotRecord> readPilot(platform::ByteFile& file, platform::Status* why = nullptr);

// Bytes 1 to 9 as stored, for callers that must keep bytes no field change
// touches (a killed flag of 7 reads as false and stays 7).
std::optional<PilotBytes> readPilotBytes(platform::ByteFile& file, platform::Status* why = nullptr);
platform::Status writePilotBytes(platform::ByteFile& file, const PilotBytes& bytes);

// Writes bytes 1 to 9 in one write and flushes. A file shorter than 10 bytes
// is refused before anything is written; the file never changes its size.
platform::Status writePilot(platform::ByteFile& file, const PilotRecord& record);

// Rank codes 0 to 5, from "Flight Cadet" up to "General".
inline constexpr std::array<std::string_view, 6> kRankNames = {
    "Flight Cadet", "Flight Officer", "Lieutenant", "Captain", "Commander", "General"};

// The name of a rank code; nullopt above 5.
std::optional<std::string_view> rankName(std::uint8_t code);
// The code of a rank name, compared exactly; any other text gives 0.
std::uint8_t rankCodeOf(std::string_view name);

// The rating shown for rating points; nullopt for 0 (no rating).
std::optional<std::string_view> ratingForPoints(std::uint16_t points);
// The points stored for a rating text; any other text, empty included, gives 0.
std::uint16_t pointsForRating(std::string_view rating);

}  // namespace velkaro::pilots
