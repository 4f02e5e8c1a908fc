#include "edit/craft_fields.hpp"

#include <cstdint>
#include <utility>

#include "text/numeric_text.hpp"

namespace velkaro::edit {

namespace {

std::string trimTrailingBlanks(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

void cutTo(std::string& text, std::size_t width) {
    if (text.size() > width) text.resize(width);
}

// A number outside [0, limit] is replaced by the limit's text.
void limitNumber(std::string& text, double limit) {
    const double v = text::NumericValue(text);
    if (v < 0 || v > limit) text = std::to_string(static_cast<int>(limit));
}

std::int16_t wordOf(const std::string& text) {
    return static_cast<std::int16_t>(text::toLimitedInteger(text::NumericValue(text), 0, 32000));
}
std::uint8_t byteOf(const std::string& text) {
    return static_cast<std::uint8_t>(text::toLimitedInteger(text::NumericValue(text), 0, 255));
}

void limitOthers(CraftTexts& t) {
    cutTo(t.shortName, 3);
    for (std::string& w : t.words) limitNumber(w, kWordLimit);
    cutTo(t.cockpitFile, 5);
    for (std::string& b : t.bytes) limitNumber(b, kByteLimit);
}

}  // namespace

CraftTexts craftTexts(const ovl::ShipRecord& r, bool asStored) {
    CraftTexts t;
    t.shortName = asStored ? r.shortName.str() : trimTrailingBlanks(r.shortName.str());
    t.longName = asStored ? r.longName.str() : trimTrailingBlanks(r.longName.str());
    t.cockpitFile = r.cockpitFileName.str();
    t.words = {std::to_string(r.enginePower), std::to_string(r.forwardShield),
               std::to_string(r.rearShield), std::to_string(r.hull), std::to_string(r.speed)};
    t.bytes = {std::to_string(r.acceleration), std::to_string(r.roll), std::to_string(r.pitch)};
    return t;
}

StoredTexts storeRule(CraftTexts typed) {
    cutTo(typed.longName, 24);
    limitOthers(typed);
    StoredTexts s{std::move(typed), {}};
    s.longNameBytes = s.shown.longName;
    return s;
}

StoredTexts saveRule(CraftTexts typed) {
    // The long name is kept as the game stores it: its text, then NULs.
    std::string& longName = typed.longName;
    if (longName.size() > 24) {
        longName.resize(24);
    } else {
        longName = trimTrailingBlanks(longName);
        longName.resize(24, '\0');
    }
    limitOthers(typed);
    std::string stored = trimTrailingBlanks(longName);
    stored.resize(24, '\0');
    return {std::move(typed), std::move(stored)};
}

ovl::ShipRecord recordWith(ovl::ShipRecord r, const StoredTexts& stored) {
    const CraftTexts& t = stored.shown;
    r.shortName = t.shortName;
    r.longName = stored.longNameBytes;
    r.enginePower = wordOf(t.words[0]);
    r.forwardShield = wordOf(t.words[1]);
    r.rearShield = wordOf(t.words[2]);
    r.hull = wordOf(t.words[3]);
    r.speed = wordOf(t.words[4]);
    r.cockpitFileName = t.cockpitFile;
    r.acceleration = byteOf(t.bytes[0]);
    r.roll = byteOf(t.bytes[1]);
    r.pitch = byteOf(t.bytes[2]);
    return r;
}

void storeIntoCurrent(OpenFile& file, const StoredTexts& stored) {
    if (!file.fileLoaded()) return;
    ovl::ShipRecord& r = file.ships.at(static_cast<std::size_t>(file.currentShipIndex));
    const ovl::ShipRecord before = r;
    r = recordWith(r, stored);
    recordCraftStep(file, before, file.currentShipIndex);
}

bool storeWouldChange(const OpenFile& file, const StoredTexts& stored) {
    if (!file.fileLoaded()) return false;
    const ovl::ShipRecord& r = file.ships.at(static_cast<std::size_t>(file.currentShipIndex));
    return recordWith(r, stored) != r;
}

std::string stepFieldText(std::string_view text, int keyCode, int shiftState, double upper) {
    // The store makes any number outside [0, upper] the upper limit.
    return text::StepNumericText(text, keyCode, shiftState, upper, 0, {upper, upper});
}

}  // namespace velkaro::edit
