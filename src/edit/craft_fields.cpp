/*
 * Turns a craft record into box texts, and typed texts back into a record. Texts are indexed like
 * kBoxFields throughout, so box i always goes with the limits and record field of row i. Typed
 * texts first pass storeRule or saveRule, which yield what the boxes show and what the record
 * receives. recordWith writes the latter into a copy, and storeIntoCurrent puts that copy into the
 * open file as a step.
 */
#include "edit/craft_fields.hpp"

#include <utility>

#include "text/numeric_text.hpp"

namespace velkaro::edit {

namespace {

std::string trimTrailingBlanks(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// A number outside the field's range is replaced by its upper limit's text.
void limitNumber(std::string& text, const ovl::CraftField& field) {
    // With a range of 0 to 255, both 300 and -5 become "255". A number within the range keeps its
    // text as typed, so 12.5 is rounded only in recordWith.
    const double v = text::NumericValue(text);
    if (v < field.low || v > field.high) text = std::to_string(field.high);
}

// Texts cut to their widths, numbers limited.
void limitTexts(CraftTexts& t) {
    for (std::size_t i = 0; i < kBoxCount; ++i) {
        const ovl::CraftField& field = *kBoxFields[i];
        std::string& text = t.box[i];
        if (!field.isText()) {
            limitNumber(text, field);
        } else if (text.size() > field.width()) {
            text.resize(field.width());
        }
    }
}

}  // namespace

CraftTexts craftTexts(const ovl::ShipRecord& r, bool asStored) {
    const ovl::ShipData ship{r, {}};
    CraftTexts t;
    for (std::size_t i = 0; i < kBoxCount; ++i) {
        const ovl::CraftField& field = *kBoxFields[i];
        if (!field.isText()) {
            t.box[i] = std::to_string(field.number(ship));
            continue;
        }
        const auto bytes = field.text(ship);
        std::string text(bytes.begin(), bytes.end());
        t.box[i] = field.shownTrimmed && !asStored ? trimTrailingBlanks(std::move(text)) : text;
    }
    return t;
}

StoredTexts storeRule(CraftTexts typed) {
    limitTexts(typed);
    return {typed, typed};
}

StoredTexts saveRule(CraftTexts typed) {
    // A NUL-filled text is kept as the game stores it: its text, then NULs.
    for (std::size_t i = 0; i < kBoxCount; ++i) {
        const ovl::CraftField& field = *kBoxFields[i];
        std::string& text = typed.box[i];
        // A text longer than its field is left for limitTexts to cut. At width 8, "Nova" with two
        // trailing blanks becomes Nova and four NULs here.
        if (!field.nulFilled() || text.size() > field.width()) continue;
        text = trimTrailingBlanks(std::move(text));
        text.resize(field.width(), '\0');
    }
    limitTexts(typed);
    StoredTexts s{typed, std::move(typed)};
    for (std::size_t i = 0; i < kBoxCount; ++i) {
        const ovl::CraftField& field = *kBoxFields[i];
        if (!field.nulFilled()) continue;
        std::string& written = s.written.box[i];
        // This matters for a text that limitTexts cut: at width 4, "AB  CD" shows as AB and two
        // blanks but is written as AB and two NULs.
        written = trimTrailingBlanks(std::move(written));
        written.resize(field.width(), '\0');
    }
    return s;
}

ovl::ShipRecord recordWith(ovl::ShipRecord record, const StoredTexts& stored) {
    ovl::ShipData ship{record, {}};
    for (std::size_t i = 0; i < kBoxCount; ++i) {
        const ovl::CraftField& field = *kBoxFields[i];
        const std::string& text = stored.written.box[i];
        if (field.isText()) {
            field.setText(ship, text, ' ');
        } else {
            field.setNumber(ship, 0,
                            static_cast<std::int32_t>(text::toLimitedInteger(
                                text::NumericValue(text), field.low, field.high)));
        }
    }
    return ship.record;
}

void storeIntoCurrent(OpenFile& file, const StoredTexts& stored) {
    if (!file.fileLoaded()) return;
    ovl::ShipRecord& r = file.ships.at(static_cast<std::size_t>(file.currentShipIndex));
    // The old record must be copied before the assignment through `r` overwrites it;
    // recordCraftStep compares the two and adds no step when they match.
    const ovl::ShipRecord before = r;
    r = recordWith(r, stored);
    recordCraftStep(file, before, file.currentShipIndex);
}

bool storeWouldChange(const OpenFile& file, const StoredTexts& stored) {
    if (!file.fileLoaded()) return false;
    const ovl::ShipRecord& r = file.ships.at(static_cast<std::size_t>(file.currentShipIndex));
    // A trial store on a copy, so typed text that differs but stores to the same bytes counts as
    // no change.
    return recordWith(r, stored) != r;
}

std::string stepFieldText(std::string_view text, int keyCode, int shiftState, double upper) {
    // The store makes any number outside [0, upper] the upper limit.
    return text::StepNumericText(text, keyCode, shiftState, upper, 0, {upper, upper});
}

}  // namespace velkaro::edit
