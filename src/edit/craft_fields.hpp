#pragma once
// The store rules of a craft's fields: what the texts typed become in the
// record, and what the boxes then show.

#include <array>
#include <string>
#include <string_view>

#include "edit/open_file.hpp"

namespace velkaro::edit {

// Limits of the numbers the boxes store: the 16-bit fields and the bytes.
inline constexpr double kWordLimit = 32000;
inline constexpr double kByteLimit = 255;

// The texts of a craft's fields, in the order of the record.
struct CraftTexts {
    std::string shortName;    // 3 bytes
    std::string longName;     // 24 bytes
    std::string cockpitFile;  // 5 bytes
    // Engine power, forward shield, rear shield, hull, speed.
    std::array<std::string, 5> words;
    // Acceleration, roll, pitch.
    std::array<std::string, 3> bytes;

    bool operator==(const CraftTexts&) const = default;
};

// The craft's texts as shown when it is chosen: the names without their
// trailing blanks. `asStored` (the load's way) keeps every byte of them.
CraftTexts craftTexts(const ovl::ShipRecord& record, bool asStored = false);

// What a store makes of typed texts: the names cut to their widths, numbers
// outside their range replaced by the limit. `longNameBytes` is what the
// record's long name receives.
struct StoredTexts {
    CraftTexts shown;
    std::string longNameBytes;
};
StoredTexts storeRule(CraftTexts typed);
// The save's way: the long name NUL-filled as the game keeps it (the box
// shows the NULs); one cut at 24 stays as it is.
StoredTexts saveRule(CraftTexts typed);

// Writes stored texts into the current craft's record (the numbers read
// forgivingly and rounded half to even); nothing without a loaded file. A
// change is a step.
void storeIntoCurrent(OpenFile& file, const StoredTexts& stored);
// `record` as a store of `stored` leaves it.
ovl::ShipRecord recordWith(ovl::ShipRecord record, const StoredTexts& stored);
// A store of `stored` into the current craft would change its record.
bool storeWouldChange(const OpenFile& file, const StoredTexts& stored);

// A number box's text after an arrow key: stepping between 0 and `upper`,
// and from `upper` for any number the store would limit.
std::string stepFieldText(std::string_view text, int keyCode, int shiftState, double upper);

}  // namespace velkaro::edit
