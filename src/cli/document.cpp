/*
 * Turns overlay and pilot contents into flat documents and back, and checks single values for a
 * patch. The craft field table is reshaped at compile time into specs, lists and places, and a
 * section's values are indexed by those places, so craftSection and readCraft walk the same array.
 * Settings and pilot values are instead matched by position to their spec arrays. The conversions
 * back do no range checks: values should have passed checkText, checkInteger or checkName before
 * they arrive there.
 */
#include "cli/document.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

#include "cli/game_text.hpp"
#include "ovl/craft_names.hpp"
#include "ovl/weapon_types.hpp"

namespace velkaro::cli {

namespace {

// pilotFromDocument casts the score back to std::int32_t, so the range accepted for it is exactly
// that type's.
constexpr long long kI32Low = std::numeric_limits<std::int32_t>::min();
constexpr long long kI32High = std::numeric_limits<std::int32_t>::max();

// Low and high stay 0 here, since checkInteger reads them just for FieldKind::Integer.
constexpr FieldSpec flag(std::string_view key, std::string_view label, std::string_view meaning) {
    return {.key = key, .kind = FieldKind::Flag, .label = label, .meaning = meaning};
}

// A craft's field as the command line reads and writes it: in the whole
// range its bytes hold.
constexpr FieldSpec specOf(const ovl::CraftField& row) {
    // Serves Number rows as it stands; the other kinds replace the whole spec in the switch.
    FieldSpec spec{row.key, FieldKind::Integer, row.storedLow(), row.storedHigh(), 0, ' ', &row};
    switch (row.kind) {
        case ovl::ValueKind::Text:
            spec = {row.key, FieldKind::Text, 0, 0, row.width(), row.fill, &row};
            break;
        case ovl::ValueKind::EnergyType: spec = {row.key, FieldKind::EnergyType}; break;
        case ovl::ValueKind::ProjectileType: spec = {row.key, FieldKind::ProjectileType}; break;
        case ovl::ValueKind::Number: break;
    }
    // Set after the switch, because the weapon type cases assign a fresh spec whose craft pointer
    // is null, and craftSection follows that pointer for each place.
    spec.craft = &row;
    spec.label = row.label;
    spec.meaning = row.meaning;
    return spec;
}

// A row with an empty list key is a field of its own. Their count is the border in kCraftSpecs
// between such fields and the list entry fields.
constexpr std::size_t countOwnRows() {
    std::size_t n = 0;
    for (const ovl::CraftField& row : ovl::kCraftFields)
        if (row.list.empty()) ++n;
    return n;
}

// The fields of their own, then the entry fields of the lists, each in table order.
constexpr auto kCraftSpecs = [] {
    std::array<FieldSpec, ovl::kCraftFields.size()> specs{};
    std::size_t n = 0;
    // Two passes split the table and keep its order within each half: rows own, list, own land at
    // 0, 2, 1. A row matches exactly one pass, so the array is filled completely.
    for (const bool own : {true, false})
        for (const ovl::CraftField& row : ovl::kCraftFields)
            if (row.list.empty() == own) specs[n++] = specOf(row);
    return specs;
}();
// A view into kCraftSpecs, not a copy: places point at these elements and placeIndex subtracts
// their addresses.
constexpr std::span<const FieldSpec> kCraftFields = std::span(kCraftSpecs).first(countOwnRows());

// Counts runs of equal list keys after the own fields. The first spec starts a run without looking
// at its predecessor, which is an own field or does not exist.
constexpr std::size_t countLists() {
    std::size_t n = 0;
    for (std::size_t i = countOwnRows(); i < kCraftSpecs.size(); ++i)
        if (i == countOwnRows() || kCraftSpecs[i].craft->list != kCraftSpecs[i - 1].craft->list)
            ++n;
    return n;
}

// Each list's entry fields lie together in the table.
constexpr auto kCraftLists = [] {
    std::array<ListSpec, countLists()> lists{};
    std::size_t n = 0, begin = countOwnRows();
    // Runs one step past the last spec so that the last run is closed too. With 10 own fields and
    // runs of 3 and 2, begin is 10, then 13 when i reaches 13, then 15 when i reaches the size.
    for (std::size_t i = begin + 1; i <= kCraftSpecs.size(); ++i) {
        // The bounds test must stay first: at the extra step there is no spec to compare.
        if (i < kCraftSpecs.size() && kCraftSpecs[i].craft->list == kCraftSpecs[begin].craft->list)
            continue;
        // The entry count comes from the run's first row; listsAreWhole checks that the others
        // agree.
        const ovl::CraftField& first = *kCraftSpecs[begin].craft;
        lists[n++] = {first.list, first.entries, std::span(kCraftSpecs).subspan(begin, i - begin)};
        begin = i;
    }
    return lists;
}();

// A list whose rows are split by another list's would form two runs and so two lists with one key,
// which the inner loop finds. Differing entry counts in a run would give places for entries that
// some field lacks.
constexpr bool listsAreWhole() {
    for (std::size_t a = 0; a < kCraftLists.size(); ++a) {
        for (const FieldSpec& field : kCraftLists[a].entry)
            if (field.craft->entries != kCraftLists[a].count) return false;
        for (std::size_t b = a + 1; b < kCraftLists.size(); ++b)
            if (kCraftLists[a].key == kCraftLists[b].key) return false;
    }
    return true;
}
static_assert(listsAreWhole(), "a list's entry fields lie together in the craft field table");

// overlayDocument and overlayFromDocument address these as values 0, 1 and 2, so a change of order
// here must be made in both.
constexpr std::array kSettingFields = {
    flag("unlimited_laser_power", "unlimited laser power",
         "firing the lasers never drains their power"),
    flag("unlimited_projectiles", "unlimited projectiles",
         "firing never lowers a rack's count of projectiles"),
    flag("mission_timer_disabled", "mission timer stopped", "the mission clock does not run"),
};
// The order is shared with the initializer in pilotDocument and the reads in pilotFromDocument;
// all three change together.
constexpr std::array kPilotFields = {
    flag("killed", "killed", "the pilot is marked killed in action"),
    flag("captured", "captured", "the pilot is marked captured"),
    FieldSpec{.key = "rank",
              .kind = FieldKind::Rank,
              .label = "rank",
              .meaning = "the pilot's rank, from Flight Cadet (0) to General (5)"},
    FieldSpec{.key = "score",
              .kind = FieldKind::Integer,
              .low = kI32Low,
              .high = kI32High,
              .label = "tour of duty score",
              .meaning = "the points of the tours of duty"},
    FieldSpec{.key = "rating_points",
              .kind = FieldKind::Integer,
              .low = 0,
              .high = 65535,
              .label = "rating points",
              .meaning = "the points the pilot's rating is read from"},
};

// Ten own fields and a list of 3 entries with 2 fields each make 10 + 3 * 2 = 16 places.
constexpr std::size_t placeCount(std::span<const FieldSpec> fields,
                                 std::span<const ListSpec> lists) {
    std::size_t n = fields.size();
    for (const ListSpec& list : lists) n += list.count * list.entry.size();
    return n;
}

// N must equal placeCount for the same spans. Lists are laid out entry by entry, with an entry's
// fields side by side, and placeIndex computes its result from that layout. The places keep
// pointers into both spans, so the spans need static storage.
template <std::size_t N>
constexpr std::array<Place, N> makePlaces(std::span<const FieldSpec> fields,
                                          std::span<const ListSpec> lists) {
    std::array<Place, N> places{};
    std::size_t n = 0;
    for (const FieldSpec& field : fields) places[n++] = {&field, nullptr, 0};
    for (const ListSpec& list : lists)
        for (std::size_t entry = 0; entry < list.count; ++entry)
            for (const FieldSpec& field : list.entry) places[n++] = {&field, &list, entry};
    return places;
}

constexpr auto kCraftPlaces =
    makePlaces<placeCount(kCraftFields, kCraftLists)>(kCraftFields, kCraftLists);
constexpr auto kSettingPlaces = makePlaces<kSettingFields.size()>(kSettingFields, {});
constexpr auto kPilotPlaces = makePlaces<kPilotFields.size()>(kPilotFields, {});

FieldValue number(long long n) { return {n, {}}; }

// Values in the order of the places.
struct Cursor {
    // Borrowed: the document must outlive the cursor.
    const std::vector<FieldValue>& values;
    std::size_t at = 0;
    // Advances without a bounds check, so the section needs a value for each read.
    long long next() { return values[at++].number; }
    template <typename T>
    T as() {
        // Narrows silently; a value out of range for T would change here.
        return static_cast<T>(next());
    }
};

// `given` stays empty, which marks the section as whole.
Section craftSection(std::string name, const ovl::ShipData& ship) {
    Section s{
        SectionKind::Craft, std::move(name), std::vector<FieldValue>(kCraftPlaces.size()), {}};
    for (std::size_t p = 0; p < kCraftPlaces.size(); ++p) {
        const ovl::CraftField& row = *kCraftPlaces[p].field->craft;
        FieldValue& value = s.values[p];
        if (!row.isText()) {
            value.number = row.number(ship, kCraftPlaces[p].entry);
            continue;
        }
        // The text without the padding that writing puts back.
        const auto bytes = row.text(ship);
        // Only padding at the end goes: with a space as fill, "A B  " becomes "A B", and a field
        // of nothing but fill becomes empty. The fill is cast because char may be signed while the
        // bytes are not.
        std::size_t used = bytes.size();
        while (used > 0 && bytes[used - 1] == static_cast<std::uint8_t>(row.fill)) --used;
        value.text.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(used));
    }
    return s;
}

// Undoes craftSection by walking the same places; setText receives the fill so that the dropped
// padding can return.
ovl::ShipData readCraft(const Section& s) {
    ovl::ShipData ship;
    for (std::size_t p = 0; p < kCraftPlaces.size(); ++p) {
        const ovl::CraftField& row = *kCraftPlaces[p].field->craft;
        const FieldValue& value = s.values[p];
        if (row.isText()) {
            row.setText(ship, value.text, row.fill);
        } else {
            // The value is narrowed without a check and must already lie in the field's stored
            // range.
            row.setNumber(ship, kCraftPlaces[p].entry, static_cast<std::int32_t>(value.number));
        }
    }
    return ship;
}

// An unknown code gives an empty view, which callers take as a sign to show the number.
template <std::size_t N>
std::string_view weaponName(long long code, const std::array<ovl::WeaponTypeName, N>& names) {
    for (const auto& entry : names)
        if (entry.code == code) return entry.text;
    return {};
}

}  // namespace

std::span<const FieldSpec> fieldsOf(SectionKind kind) {
    switch (kind) {
        case SectionKind::Settings: return kSettingFields;
        case SectionKind::Craft: return kCraftFields;
        case SectionKind::Pilot: return kPilotFields;
    }
    return {};
}

std::span<const ListSpec> listsOf(SectionKind kind) {
    if (kind == SectionKind::Craft) return kCraftLists;
    return {};
}

std::span<const Place> placesOf(SectionKind kind) {
    switch (kind) {
        case SectionKind::Settings: return kSettingPlaces;
        case SectionKind::Craft: return kCraftPlaces;
        case SectionKind::Pilot: return kPilotPlaces;
    }
    return {};
}

// `field` must be the element inside the static spec array and `list` an element of listsOf, since
// both are located by address; a copy would give a meaningless index. With 10 own fields, a first
// list of 3 entries by 2 fields and a second of 4 fields per entry, field 2 of entry 1 in the
// second list is 10 + 6 + 1 * 4 + 2 = 22.
std::size_t placeIndex(SectionKind kind, const ListSpec* list, std::size_t entry,
                       const FieldSpec& field) {
    const auto fields = fieldsOf(kind);
    if (!list) return static_cast<std::size_t>(&field - fields.data());
    std::size_t index = fields.size();
    for (const ListSpec& before : listsOf(kind)) {
        if (&before == list) break;
        index += before.count * before.entry.size();
    }
    return index + entry * list->entry.size() +
           static_cast<std::size_t>(&field - list->entry.data());
}

namespace {

// One body for const and mutable documents: the return type follows the vector's constness. The
// first match wins, and the pointer is invalid once the vector reallocates.
template <typename Sections>
auto findIn(Sections& sections, SectionKind kind, std::string_view name) -> decltype(&sections[0]) {
    for (auto& s : sections)
        if (s.kind == kind && s.name == name) return &s;
    return nullptr;
}

}  // namespace

Section* Document::find(SectionKind kind, std::string_view name) {
    return findIn(sections, kind, name);
}

const Section* Document::find(SectionKind kind, std::string_view name) const {
    return findIn(sections, kind, name);
}

// `given` gets its full size here, because an empty one would mean that all places are given.
// Whoever sets a value must also set the flag at the same index.
Section emptySection(SectionKind kind, std::string name) {
    const std::size_t n = placesOf(kind).size();
    return {kind, std::move(name), std::vector<FieldValue>(n), std::vector<bool>(n, false)};
}

Document overlayDocument(const ovl::OverlayContents& c) {
    Document doc;
    doc.release = std::string(c.version->versionCode);
    // The order of these names is the order of the craft sections.
    const auto names = ovl::craftListNames(*c.version);
    doc.sections.reserve(names.size() + 1);
    // The settings go first because overlayFromDocument takes them from the front.
    doc.sections.push_back(
        {SectionKind::Settings,
         "settings",
         {number(c.settings.unlimitedLaserPower), number(c.settings.unlimitedProjectiles),
          number(c.settings.missionTimerDisabled)},
         {}});
    // One index pairs a name with its ship and rack records, so both arrays need at least as many
    // elements as there are names.
    for (std::size_t i = 0; i < names.size(); ++i)
        doc.sections.push_back(craftSection(names[i], {c.ships[i], c.racks[i]}));
    return doc;
}

Document pilotDocument(const pilots::PilotRecord& p) {
    Document doc;
    doc.sections.push_back({SectionKind::Pilot,
                            "pilot",
                            {number(p.killed), number(p.captured), number(p.rankCode),
                             number(p.score), number(p.ratingPoints)},
                            {}});
    return doc;
}

// The result keeps the address of `version`, which must therefore outlive it. The document must
// start with a full settings section, followed by nothing but whole craft sections.
ovl::OverlayContents overlayFromDocument(const Document& doc, const ovl::GameVersion& version) {
    ovl::OverlayContents c;
    c.version = &version;
    const std::vector<FieldValue>& s = doc.sections.front().values;
    c.settings.unlimitedLaserPower = s[0].number != 0;
    c.settings.unlimitedProjectiles = s[1].number != 0;
    c.settings.missionTimerDisabled = s[2].number != 0;
    const std::size_t count = doc.sections.size() - 1;
    c.ships.resize(count);
    c.racks.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Craft are matched by position, one past the settings; their names are not consulted.
        ovl::ShipData ship = readCraft(doc.sections[i + 1]);
        c.ships[i] = ship.record;
        c.racks[i] = ship.racks;
    }
    return c;
}

pilots::PilotRecord pilotFromDocument(const Document& doc) {
    Cursor c{doc.sections.front().values};
    pilots::PilotRecord r;
    // Each read is a statement of its own, since the cursor depends on their order; as arguments
    // of one call they could run in another.
    r.killed = c.next() != 0;
    r.captured = c.next() != 0;
    r.rankCode = c.as<std::uint8_t>();
    r.score = c.as<std::int32_t>();
    r.ratingPoints = c.as<std::uint16_t>();
    return r;
}

std::string_view nameOfCode(FieldKind kind, long long code) {
    switch (kind) {
        case FieldKind::EnergyType: return weaponName(code, ovl::kWeaponTypeNames);
        case FieldKind::ProjectileType: return weaponName(code, ovl::kProjectileSlotNames);
        case FieldKind::Rank:
            // Tested before the cast, which would wrap 256 to 0 and return the name of rank 0.
            if (code < 0 || code > 255) return {};
            return pilots::rankName(static_cast<std::uint8_t>(code)).value_or(std::string_view{});
        default: return {};
    }
}

// The length is counted in the game's bytes after conversion, so a character of two UTF-8 bytes
// counts once. Padding at the end still counts at that point: five characters for a width of 4 are
// refused even if the last three are fill.
Checked checkText(const FieldSpec& spec, std::string_view utf8) {
    std::string why;
    auto bytes = utf8ToGameText(utf8, &why);
    if (!bytes) return {{}, why};
    if (bytes->size() > spec.width) {
        std::string why = "\"";
        why.append(utf8).append("\" is ").append(std::to_string(bytes->size()));
        why.append(" characters, the field holds ").append(std::to_string(spec.width));
        return {{}, why};
    }
    // Brings the text to the form craftSection produces, so that equal fields compare equal.
    const char fill = spec.fill;
    while (!bytes->empty() && bytes->back() == fill) bytes->pop_back();
    return {{0, std::move(*bytes)}, {}};
}

Checked checkInteger(const FieldSpec& spec, long long value) {
    long long low = spec.low, high = spec.high;
    // Weapon types and ranks are codes of one byte, and their specs leave both limits at 0.
    if (spec.kind != FieldKind::Integer) low = 0, high = 255;
    if (value < low || value > high)
        return {{},
                std::to_string(value) + " is outside " + std::to_string(low) + " to " +
                    std::to_string(high)};
    return {number(value), {}};
}

// Complements checkInteger: that one tests what the bytes can hold, this one the narrower set in
// the craft field's row. Texts and fields without a row are never refused.
std::string editorRefusal(const FieldSpec& spec, const FieldValue& value) {
    const ovl::CraftField* row = spec.craft;
    if (!row || row->isText()) return {};
    const long long n = value.number;
    const std::string_view part = row->editedIn == ovl::EditedIn::WeaponsDialog ? "the weapons dialog"
                                  : row->editedIn == ovl::EditedIn::RackDialog  ? "the rack dialog"
                                                                                : "the editor";
    if (row->choices.empty()) {
        if (n >= row->low && n <= row->high) return {};
        return std::to_string(n) + " is not a value " + std::string(part) + " stores (" +
               std::to_string(row->low) + " to " + std::to_string(row->high) + ")";
    }
    std::string allowed;
    // The list for the message is gathered during the search and thrown away when the value is
    // found.
    for (const ovl::NamedValue& choice : row->choices) {
        if (choice.value == n) return {};
        allowed += allowed.empty() ? "" : ", ";
        // The message shows what a patch would write: a number with its meaning for an integer, a
        // quoted name for a weapon type.
        if (spec.kind == FieldKind::Integer) {
            allowed.append(std::to_string(choice.value)).append(": ").append(choice.name);
        } else if (choice.value == 0) {
            // Code 0 is offered as a number, with its name as explanation.
            allowed.append("0 for ").append(choice.name);
        } else {
            allowed.append("\"").append(choice.name).append("\"");
        }
    }
    const std::string_view name = nameOfCode(spec.kind, n);
    const std::string shown = name.empty() ? std::to_string(n) : "\"" + std::string(name) + "\"";
    return shown + " is not a value " + std::string(part) + " stores (" + allowed + ")";
}

// Names must match exactly, case included. The known names are collected on the way, so a miss can
// list them all without a second pass.
Checked checkName(const FieldSpec& spec, std::string_view name) {
    std::string known;
    auto lookUp = [&](const auto& names, auto textOf, auto codeOf) -> Checked {
        // The position in the table, which is the code for ranks; weapon types carry their own
        // code and ignore it.
        long long code = 0;
        for (const auto& entry : names) {
            if (textOf(entry) == name) return {number(codeOf(entry, code)), {}};
            known += (known.empty() ? "\"" : ", \"") + std::string(textOf(entry)) + "\"";
            ++code;
        }
        std::string why = "unknown name \"";
        why.append(name).append("\" (known: ").append(known).append(", or a number)");
        return {{}, why};
    };
    auto weaponText = [](const ovl::WeaponTypeName& e) { return e.text; };
    auto weaponCode = [](const ovl::WeaponTypeName& e, long long) -> long long { return e.code; };
    auto rankText = [](std::string_view n) { return n; };
    auto rankCode = [](std::string_view, long long index) { return index; };
    switch (spec.kind) {
        case FieldKind::EnergyType: return lookUp(ovl::kWeaponTypeNames, weaponText, weaponCode);
        case FieldKind::ProjectileType:
            return lookUp(ovl::kProjectileSlotNames, weaponText, weaponCode);
        case FieldKind::Rank: return lookUp(pilots::kRankNames, rankText, rankCode);
        // Flags, integers and texts have no names to look up.
        default: return {{}, "expected a number"};
    }
}

}  // namespace velkaro::cli
