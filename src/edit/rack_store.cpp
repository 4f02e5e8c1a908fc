/*
 * Turns a craft's rack records into the texts of the edit boxes and back. racksOf finds the
 * craft's racks inside the open file, rackTexts writes their numbers out, and the stores read the
 * texts and limit each number before it reaches its 16-bit field. The stores change the racks they
 * are given directly and record no undo step themselves.
 */
#include "edit/rack_store.hpp"

#include <cstdint>
#include <limits>

namespace velkaro::edit {

namespace {

constexpr long long kFieldMin = std::numeric_limits<std::int16_t>::min();
constexpr long long kFieldMax = std::numeric_limits<std::int16_t>::max();
constexpr double kMostProjectiles = 255;

// Values outside the 16-bit field are stored as the nearest one it holds.
std::int16_t fieldValue(double value) {
    // Limited before the cast: 40000 becomes 32767, where a bare cast would wrap it to -25536.
    return static_cast<std::int16_t>(text::toLimitedInteger(value, kFieldMin, kFieldMax));
}

std::int16_t coordinateOf(const std::string& t) { return fieldValue(text::NumericValue(t)); }

}  // namespace

ovl::ShipRacks* racksOf(OpenFile& file, int shipIndex) {
    // A negative index turns into a huge one here, so the size check below refuses it too.
    const auto index = static_cast<std::size_t>(shipIndex);
    if (!file.fileLoaded() || index >= file.racks.size()) return nullptr;
    return &file.racks[index];
}

ShipRackTexts rackTexts(const ovl::ShipRacks& racks) {
    ShipRackTexts texts;
    for (std::size_t r = 0; r < texts.size(); ++r) {
        const ovl::RackEntry& e = racks[r];
        texts[r] = {std::to_string(e.x), std::to_string(e.y), std::to_string(e.z),
                    std::to_string(e.projectileCount)};
    }
    return texts;
}

void storeCoordinates(ovl::ShipRacks& racks, const ShipRackTexts& texts) {
    for (std::size_t r = 0; r < texts.size(); ++r) {
        racks[r].x = coordinateOf(texts[r].x);
        racks[r].y = coordinateOf(texts[r].y);
        racks[r].z = coordinateOf(texts[r].z);
    }
}

void storeRacks(ovl::ShipRacks& racks, const ShipRackTexts& texts) {
    storeCoordinates(racks, texts);
    for (std::size_t r = 0; r < texts.size(); ++r) {
        const double count = text::NumericValue(texts[r].projectiles);
        // Only the top is special: 300 becomes 255, while -3 stays -3.
        racks[r].projectileCount = count > kMostProjectiles ? std::int16_t{255} : fieldValue(count);
    }
}

// The sign of `lower` tells the kind of box, and so which upper limit a huge number gets.
std::string stepRackText(std::string_view text, int keyCode, int shiftState, double lower) {
    // Beyond single precision: where the store would put the number.
    const text::PastSingle past{static_cast<double>(kFieldMin),
                                lower < 0 ? static_cast<double>(kFieldMax) : kMostProjectiles};
    return text::StepNumericText(text, keyCode, shiftState, kRackStepMax, lower, past);
}

}  // namespace velkaro::edit
