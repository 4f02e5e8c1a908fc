// Pilot file reading on arbitrary bytes of any length, and writing back what
// was read. A file shorter than its fields is refused both ways without a
// byte changed; otherwise the write touches bytes 1 to 9 only and gives back
// the same record, the two flags normalised to 0 or 1.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "plt/pilot_file.hpp"
#include "platform/memory_byte_file.hpp"

namespace {

using namespace velkaro;
using Bytes = std::vector<std::uint8_t>;

void require(bool condition) {
    if (!condition) std::abort();
}

// The rating tables: every rating shown maps to points shown as that rating
// again, and every text outside them gives 0 points.
void ratingAndRank(const Bytes& b) {
    if (b.size() >= 2) {
        const auto points = static_cast<std::uint16_t>(b[0] | b[1] << 8);
        const auto rating = pilots::ratingForPoints(points);
        require(rating.has_value() == (points != 0));
        if (rating && *rating != "Rookie")
            require(pilots::ratingForPoints(pilots::pointsForRating(*rating)) == rating);
    }
    const std::string text(b.begin(), b.end());
    const std::uint8_t code = pilots::rankCodeOf(text);
    require(code < pilots::kRankNames.size());
    if (code != 0) require(pilots::rankName(code) == text);
    const std::uint16_t points = pilots::pointsForRating(text);
    if (points != 0) require(pilots::ratingForPoints(points) == text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Bytes bytes(data, data + size);
    ratingAndRank(bytes);

    platform::MemoryByteFile file(bytes);
    platform::Status why;
    const auto record = pilots::readPilot(file, &why);
    const bool fits = size >= pilots::pilot_layout::kMinimumFileSize;
    require(record.has_value() == fits && why.ok == fits);

    const pilots::PilotRecord written = record.value_or(pilots::PilotRecord{});
    require(pilots::writePilot(file, written).ok == fits);
    const Bytes& after = file.bytes();
    require(after.size() == size);
    if (!fits) {
        require(after == bytes);
        return 0;
    }
    require(after[0] == bytes[0] &&
            std::equal(bytes.begin() + 10, bytes.end(), after.begin() + 10));
    require(after[1] == (bytes[1] == 1 ? 1 : 0) && after[2] == (bytes[2] == 1 ? 1 : 0));
    require(std::equal(bytes.begin() + 3, bytes.begin() + 10, after.begin() + 3));
    require(pilots::readPilot(file) == record);
    require(pilots::decodePilot(pilots::encodePilot(written)) == written);
    return 0;
}
