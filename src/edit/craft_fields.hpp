#pragma once
// The store rules of the craft fields the main window shows: what the texts
// typed become in the record, and what the boxes then show. The fields are
// the rows of the craft field table edited in the main window, in its order.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "edit/open_file.hpp"
#include "ovl/craft_fields.hpp"

namespace velkaro::edit {

// The rows of ovl::kCraftFields the main window's boxes edit, in table order.
inline constexpr auto kBoxFields = [] {
    constexpr std::size_t count = [] {
        std::size_t n = 0;
        for (const ovl::CraftField& f : ovl::kCraftFields)
            if (f.editedIn == ovl::EditedIn::MainWindow) ++n;
        return n;
    }();
    std::array<const ovl::CraftField*, count> rows{};
    std::size_t n = 0;
    for (const ovl::CraftField& f : ovl::kCraftFields)
        if (f.editedIn == ovl::EditedIn::MainWindow) rows[n++] = &f;
    return rows;
}();
inline constexpr std::size_t kBoxCount = kBoxFields.size();

// The place of a field among the boxes; kBoxCount for a field without one.
constexpr std::size_t boxOf(std::string_view key) {
    for (std::size_t i = 0; i < kBoxCount; ++i)
        if (kBoxFields[i]->key == key) return i;
    return kBoxCount;
}

// Upper limits of the numbers the boxes store: the 16-bit fields and the bytes.
inline constexpr double kWordLimit = ovl::craftField("hull").high;
inline constexpr double kByteLimit = ovl::craftField("roll").high;

// The texts of a craft's boxes, one for each of kBoxFields.
struct CraftTexts {
    std::array<std::string, kBoxCount> box;

    std::string& operator[](std::string_view key) { return box.at(boxOf(key)); }
    const std::string& operator[](std::string_view key) const { return box.at(boxOf(key)); }
    bool operator==(const CraftTexts&) const = default;
};

// The craft's texts as shown when it is chosen: the fields shown trimmed
// without their trailing blanks. `asStored` (the load's way) keeps every byte.
CraftTexts craftTexts(const ovl::ShipRecord& record, bool asStored = false);

// What a store makes of typed texts: the texts cut to their widths, numbers
// outside their range replaced by the upper limit. `written` is what the
// record's fields receive.
struct StoredTexts {
    CraftTexts shown;
    CraftTexts written;
};
StoredTexts storeRule(CraftTexts typed);
// The save's way: a text the game keeps NUL-filled (the long name) is
// NUL-filled, and the box shows the NULs; one cut at its width stays as it is.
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
