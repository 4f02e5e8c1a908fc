/*
 * Turns the field tables of the documents into three descriptions of the keys a patch may hold.
 * For people, keyRows flattens fieldsOf, listsOf and kModKeys into rows of text, which schemaTable
 * pads into columns and schemaManSection escapes into roff. For checkers, schemaJson builds a JSON
 * tree from the same tables through valueSchema, fieldsSchema, listSchema and closedObject. Both
 * paths take a field's limits from allowedOf and its wording from meaningOf, so a rule changed
 * there shows in all three outputs. Nothing is kept between calls.
 */
#include "cli/schema.hpp"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <set>
#include <vector>

#include "cli/document.hpp"
#include "ovl/craft_fields.hpp"
#include "ovl/craft_names.hpp"
#include "ovl/game_version.hpp"
#include "ovl/weapon_types.hpp"
#include "plt/pilot_file.hpp"
#include "text/code_page.hpp"

namespace velkaro::cli {

namespace {

using Json = nlohmann::ordered_json;

// The names a weapon type or rank may be given by, in the order apply lists them.
std::vector<std::string_view> namesOf(const FieldSpec& spec) {
    // A craft field's own names win over the table of its kind. Without them, a kind other than
    // the three tested below gives an empty list. The result holds views, so the texts behind the
    // names must outlive it.
    std::vector<std::string_view> names;
    const FieldKind kind = spec.kind;
    if (spec.craft && !spec.craft->names.empty()) {
        for (const ovl::NamedValue& named : spec.craft->names) names.push_back(named.name);
        return names;
    }
    auto weapons = [&](const auto& table) {
        for (const ovl::WeaponTypeName& entry : table) names.push_back(entry.text);
    };
    if (kind == FieldKind::EnergyType) weapons(ovl::kWeaponTypeNames);
    if (kind == FieldKind::ProjectileType) weapons(ovl::kProjectileSlotNames);
    if (kind == FieldKind::Rank) names.assign(pilots::kRankNames.begin(), pilots::kRankNames.end());
    return names;
}

// What apply checks beyond single values.
constexpr std::string_view kSlotRule =
    "Apply also checks each weapon slot a patch changes as the weapons dialog does: the start "
    "rack not after the end rack, a projectile weapon on at most two racks";

// What apply takes that a schema, which cannot see the file, cannot know.
constexpr std::string_view kAsTheFileHas =
    "A value a patch gives as the file already holds it is taken whatever it is, so that a file's "
    "own dump applies to it";

// Used in the rows of keyRows and in the JSON descriptions alike. It ends without a full stop
// because schemaManSection adds one after each meaning.
constexpr std::string_view kRevertMeaning =
    "a patch that puts back values as a file held them (apply --revert-patch writes it): it may "
    "set any value the bytes hold, and its weapon slots are not checked";

// A named kind's number: any byte.
constexpr long long kByteHigh = 255;

// The craft title holds the placeholder NAME, which the last lines of schemaTable and the first
// ones of schemaManSection explain to the reader.
std::string_view sectionTitle(SectionKind kind) {
    switch (kind) {
        case SectionKind::Settings: return "settings";
        case SectionKind::Craft: return "craft.NAME";
        case SectionKind::Pilot: return "pilot";
    }
    return {};
}

// ---- the readable forms ----

struct KeyRow {
    std::string key;
    std::string type;
    // Empty for true/false and for the [mod] texts; the callers then leave out the separator that
    // would follow or precede it.
    std::string range;
    std::string meaning;
};

// The opening quote comes with the separator and the closing one after the name, so the names a
// and b give "a", "b" and no names give an empty text.
std::string quotedList(const std::vector<std::string_view>& names) {
    std::string out;
    for (std::string_view name : names) out.append(out.empty() ? "\"" : ", \"").append(name) += '"';
    return out;
}

// The values a patch may set in a field: what the editor stores in a
// craft's field (a range, or its only values), else what the bytes hold. A
// revert patch may set anything the bytes hold.
struct Allowed {
    long long low = 0;
    long long high = 0;
    // When not empty, these are the only values and both users of Allowed ignore low and high. The
    // span looks into the craft row's own table and copies nothing.
    std::span<const ovl::NamedValue> choices;
};

// Starts from what the bytes hold, with named kinds widened to the whole byte, then narrows to the
// craft row's limits. The narrowing is skipped for a revert patch, for a field without a craft row
// and for a text, whose limit is its width. A row with choices wins over the row's low and high.
Allowed allowedOf(const FieldSpec& spec, bool asStored) {
    const bool named = spec.kind == FieldKind::EnergyType ||
                       spec.kind == FieldKind::ProjectileType || spec.kind == FieldKind::Rank;
    Allowed all{spec.low, named ? kByteHigh : spec.high, {}};
    const ovl::CraftField* row = spec.craft;
    if (asStored || !row || spec.kind == FieldKind::Text) return all;
    if (!row->choices.empty()) return {all.low, all.high, row->choices};
    return {row->low, row->high, {}};
}

// A choice that can be given by name is shown name first, as "name" (3); one that must be given as
// a number is shown number first, as 0 (name). Zero belongs to the second group even for a named
// kind, which matches valueSchema leaving the name of a zero choice out of its enum.
std::string choiceList(std::span<const ovl::NamedValue> choices, FieldKind kind) {
    std::string out;
    for (const ovl::NamedValue& choice : choices) {
        out.append(out.empty() ? "" : ", ");
        if (kind == FieldKind::Integer || choice.value == 0) {
            out.append(std::to_string(choice.value)).append(" (").append(choice.name).append(")");
        } else {
            out.append("\"")
                .append(choice.name)
                .append("\" (")
                .append(std::to_string(choice.value)) += ')';
        }
    }
    return out;
}

// The ratings the pilot editor shows for rating points, and the points it
// stores for each: "Rookie 1 to 15535 (stored as 0), ...".
std::string ratingBands() {
    std::string out;
    // Points start at 1, so 0 stands in no band. The counter is wider than the 16-bit points
    // because a 16-bit one could never pass 65535 and the loop would not end.
    std::uint32_t first = 1;
    for (std::uint32_t points = 1; points <= 65535; ++points) {
        const auto name = pilots::ratingForPoints(static_cast<std::uint16_t>(points));
        // A band ends where the next point has another name. The test for 65535 comes first, so
        // that 65536 is never cut down to 16 bits and looked up as 0.
        const bool last = points == 65535 ||
                          pilots::ratingForPoints(static_cast<std::uint16_t>(points + 1)) != name;
        if (!last || !name) continue;
        out.append(out.empty() ? "" : ", ").append(*name).append(" ").append(std::to_string(first));
        // A band of a single point is written as one number, without "to".
        if (points != first) out.append(" to ").append(std::to_string(points));
        out.append(" (the editor stores ")
            .append(std::to_string(pilots::pointsForRating(*name)))
            .append(")");
        first = points + 1;
    }
    return out;
}

std::string meaningOf(const FieldSpec& spec) {
    // Shared by the rows and the JSON descriptions, so the rating bands appear in both. The bands
    // hang on the key's exact spelling: renaming that key in the field table drops them without an
    // error.
    std::string meaning(spec.meaning);
    // The pilot's rating points: the one field whose values have names by range.
    if (spec.kind == FieldKind::Integer && spec.key == "rating_points")
        meaning.append(": ").append(ratingBands());
    return meaning;
}

KeyRow rowOf(std::string key, const FieldSpec& spec) {
    KeyRow row{std::move(key), {}, {}, meaningOf(spec)};
    // Rows always show the editor's limits. What a revert patch may set beyond them is told only
    // by the meaning of the revert key.
    const Allowed allowed = allowedOf(spec, false);
    switch (spec.kind) {
        case FieldKind::Flag: row.type = "true/false"; break;
        case FieldKind::Integer:
            row.type = "whole number";
            row.range = allowed.choices.empty()
                            ? std::to_string(allowed.low) + " to " + std::to_string(allowed.high)
                            : choiceList(allowed.choices, spec.kind);
            break;
        case FieldKind::Text:
            row.type = "text";
            row.range = "up to " + std::to_string(spec.width) + " characters of the game";
            break;
        case FieldKind::EnergyType:
        case FieldKind::ProjectileType:
        case FieldKind::Rank:
            row.type = spec.kind == FieldKind::Rank ? "rank" : "weapon type";
            // Without choices a named kind takes either one of its names or any byte as a number,
            // so both are listed. With choices the list already shows each one's name and number.
            row.range = allowed.choices.empty()
                            ? quotedList(namesOf(spec)) + ", or 0 to " + std::to_string(kByteHigh)
                            : choiceList(allowed.choices, spec.kind);
            break;
    }
    return row;
}

// The order of the rows is the order of the output in the table and in the man page: the keys
// outside sections, the [mod] texts, then each section with its plain fields before its lists.
std::vector<KeyRow> keyRows() {
    std::vector<KeyRow> rows;
    rows.push_back({"release", "text", "\"1.0\", \"1.1\", \"1.1a\", \"1.2\"",
                    "the release a dump was made from; another one in a patch is a warning"});
    rows.push_back({"revert", "true/false", "", std::string(kRevertMeaning)});
    for (const ModKey& mod : kModKeys)
        rows.push_back({"mod." + std::string(mod.key), "text", "", std::string(mod.meaning)});
    for (SectionKind kind : {SectionKind::Settings, SectionKind::Craft, SectionKind::Pilot}) {
        const std::string section(sectionTitle(kind));
        for (const FieldSpec& spec : fieldsOf(kind))
            rows.push_back(rowOf(section + "." + std::string(spec.key), spec));
        // All entries of a list share one set of fields, so a list gets one row a field instead of
        // one an entry. A list of 6 entries reads as "0-5" in the key, from count - 1.
        for (const ListSpec& list : listsOf(kind))
            for (const FieldSpec& spec : list.entry)
                rows.push_back(rowOf(section + "." + std::string(list.key) + ".0-" +
                                         std::to_string(list.count - 1) + "." +
                                         std::string(spec.key),
                                     spec));
    }
    return rows;
}

// The craft names of every release, in list order: the last release has them all.
std::vector<std::string> allCraftNames() { return ovl::craftListNames(ovl::kGameVersions.back()); }

// ---- the JSON Schema ----

// The characters a text of the game may hold, as a class of a pattern.
std::string gameCharacterClass() {
    // A character is taken only if codePageByte also maps it back to a byte, so the pattern leaves
    // out glyphs that can be shown but not stored.
    std::vector<char32_t> chars;
    for (unsigned b = 0; b < 256; ++b) {
        const char32_t ch = b < 0x80 ? static_cast<char32_t>(b)
                                     : text::codePageGlyph(static_cast<unsigned char>(b));
        if (text::codePageByte(ch)) chars.push_back(ch);
    }
    // The runs below are found by comparing neighbours, and code page order is not Unicode order.
    std::sort(chars.begin(), chars.end());
    std::string out = "[";
    // Every character is written as an escape, so that ], ^, - or a backslash in the set cannot
    // act as syntax of the class. The JSON writer doubles the backslash, and a checker reading the
    // schema gets the single one back.
    auto escaped = [&](char32_t ch) {
        char buffer[16];
        if (ch > 0xFFFF) {
            std::snprintf(buffer, sizeof buffer, "\\U%08X", static_cast<unsigned>(ch));
        } else {
            std::snprintf(buffer, sizeof buffer, "\\u%04X", static_cast<unsigned>(ch));
        }
        out += buffer;
    };
    for (std::size_t i = 0; i < chars.size();) {
        std::size_t end = i;
        while (end + 1 < chars.size() && chars[end + 1] == chars[end] + 1) ++end;
        escaped(chars[i]);
        if (end > i) {
            out += '-';
            escaped(chars[end]);
        }
        i = end + 1;
    }
    return out + "]";
}

// The characters are passed in because gameCharacterClass walks the whole code page, and one
// result serves every text field.
Json valueSchema(const FieldSpec& spec, const std::string& characters, bool asStored) {
    const Allowed allowed = allowedOf(spec, asStored);
    Json values = Json::array();
    for (const ovl::NamedValue& choice : allowed.choices) values.push_back(choice.value);
    const Json numbers =
        allowed.choices.empty()
            ? Json{{"type", "integer"}, {"minimum", allowed.low}, {"maximum", allowed.high}}
            : Json{{"type", "integer"}, {"enum", values}};
    switch (spec.kind) {
        case FieldKind::Flag: return {{"type", "boolean"}};
        case FieldKind::Integer: return numbers;
        case FieldKind::Text:
            // JSON Schema counts maxLength in characters, not in UTF-8 bytes, and does not anchor
            // a pattern by itself. Without ^ and $ a text with a single allowed character, or even
            // none, would match. An empty text passes.
            return {{"type", "string"},
                    {"maxLength", spec.width},
                    {"pattern", "^" + characters + "*$"}};
        case FieldKind::EnergyType:
        case FieldKind::ProjectileType:
        case FieldKind::Rank: {
            // A name apply knows, where its code is one the field may take.
            Json names = Json::array();
            // With choices, a name counts only if it belongs to a choice other than zero; zero is
            // then taken as a number only. For a revert patch the choices are empty, so each known
            // name is taken.
            for (std::string_view name : namesOf(spec)) {
                const bool taken = allowed.choices.empty() ||
                                   std::any_of(allowed.choices.begin(), allowed.choices.end(),
                                               [&](const ovl::NamedValue& c) {
                                                   return c.value != 0 && c.name == name;
                                               });
                if (taken) names.push_back(name);
            }
            // A name or a number: the number branch carries the same limits as an Integer field,
            // so a code without a name can still be given.
            return {{"anyOf", Json::array({{{"enum", names}}, numbers})}};
        }
    }
    return {};
}

Json fieldsSchema(std::span<const FieldSpec> specs, const std::string& characters,
                  bool asStored = false) {
    // Returns the bare property map, not a schema. schemaJson adds the lists of a craft to this
    // map before closedObject seals it. Json keeps insertion order, so the keys stay in the order
    // of the field table.
    Json properties = Json::object();
    for (const FieldSpec& spec : specs) {
        Json value = valueSchema(spec, characters, asStored);
        if (const std::string meaning = meaningOf(spec); !meaning.empty())
            value["description"] = meaning;
        properties[std::string(spec.key)] = std::move(value);
    }
    return properties;
}

// A list: all of its entries as an array, or some keyed by index ("3",
// also "03": apply reads the digits).
Json listSchema(const ListSpec& list, const std::string& entry) {
    // For a list of 3 the pattern becomes ^0*(0|1|2)$, which takes "2" and "02" but neither "3"
    // nor an empty key.
    std::string indices;
    for (std::size_t i = 0; i < list.count; ++i) indices += (i ? "|" : "") + std::to_string(i);
    const Json ref = {{"$ref", "#/$defs/" + entry}};
    // The array form must hold exactly count entries, since a position is the only thing that
    // tells an entry's index. The table form may name as few as it likes, even none. Both refer to
    // one definition of the entry.
    return {{"anyOf", Json::array({{{"type", "array"},
                                    {"minItems", list.count},
                                    {"maxItems", list.count},
                                    {"items", ref}},
                                   {{"type", "object"},
                                    {"propertyNames", {{"pattern", "^0*(" + indices + ")$"}}},
                                    {"additionalProperties", ref}}})}};
}

// With additionalProperties false a misspelt key is refused. It sees only the properties of this
// same object, so all of them must be in place before the call.
Json closedObject(Json properties) {
    return {
        {"type", "object"}, {"properties", std::move(properties)}, {"additionalProperties", false}};
}

}  // namespace

std::string schemaTable() {
    const std::vector<KeyRow> rows = keyRows();
    // The widths need all rows first, hence two passes over them.
    std::size_t keyWidth = 0, typeWidth = 0;
    for (const KeyRow& row : rows) {
        keyWidth = std::max(keyWidth, row.key.size());
        typeWidth = std::max(typeWidth, row.type.size());
    }
    std::string out;
    auto column = [&](const std::string& text, std::size_t width) {
        out += text;
        // The subtraction is unsigned, so a text longer than width would wrap round; the pass
        // above makes width the longest of its column. With a width of 10 a text of 5 gets 7
        // spaces, and the longest still gets 2.
        out.append(width + 2 - text.size(), ' ');
    };
    for (const KeyRow& row : rows) {
        column(row.key, keyWidth);
        column(row.type, typeWidth);
        out += row.range;
        // The separator depends on the range: a row without one goes straight from the type column
        // to its meaning.
        if (!row.meaning.empty()) out.append(row.range.empty() ? "" : "; ").append(row.meaning);
        out += '\n';
    }
    out +=
        "NAME: a craft's list text (velkaro craft); lists take an array of every entry, or a "
        "table keyed by index.\n";
    out += std::string(kSlotRule) + ".\n" + std::string(kAsTheFileHas) + ".\n";
    return out;
}

std::string schemaJson() {
    const std::string characters = gameCharacterClass();
    Json defs = Json::object();
    // A craft as a patch may change it, and as a revert patch may put it back.
    for (const bool asStored : {false, true}) {
        // Each definition exists twice, "craft" with the editor's limits and "craft_as_stored"
        // with those of the bytes. The entries of the lists carry the same suffix, so that a
        // stored craft never refers to an entry with the narrower limits.
        const std::string suffix = asStored ? "_as_stored" : "";
        Json craft = fieldsSchema(fieldsOf(SectionKind::Craft), characters, asStored);
        for (const ListSpec& list : listsOf(SectionKind::Craft)) {
            const std::string entry = std::string(list.key) + "_entry" + suffix;
            defs[entry] = closedObject(fieldsSchema(list.entry, characters, asStored));
            // Added while craft is still a plain property map; after closedObject it would land
            // beside "properties" and the list's key would be refused.
            craft[std::string(list.key)] = listSchema(list, entry);
        }
        defs["craft" + suffix] = closedObject(std::move(craft));
    }
    Json mod = Json::object();
    for (const ModKey& key : kModKeys)
        mod[std::string(key.key)] = {{"type", "string"}, {"description", key.meaning}};
    defs["mod"] = closedObject(std::move(mod));

    Json releases = Json::array();
    Json withoutBWing = Json::array();
    for (const ovl::GameVersion& v : ovl::kGameVersions) {
        releases.push_back(v.versionCode);
        // A release whose count of standard ships equals the size of kStandardCraftNames is taken
        // as one without the B-Wing. The cast keeps the comparison signed on both sides.
        if (v.standardShipCount == static_cast<int>(ovl::kStandardCraftNames.size()))
            withoutBWing.push_back(v.versionCode);
    }
    Json names = Json::array();
    for (const std::string& name : allCraftNames()) names.push_back(name);
    Json olderNames = names;
    // The B-Wing's name must be in the list: erase may not be given the end that find returns for
    // a missing name.
    olderNames.erase(std::find(olderNames.begin(), olderNames.end(), std::string(ovl::kBWingName)));

    // Allowed by name because the objects are closed; otherwise a patch that points its editor to
    // this schema would fail against it.
    const Json schemaKey = {{"type", "string"},
                            {"description", "the schema an editor checks against"}};
    const Json revertKey = {{"type", "boolean"}, {"description", std::string(kRevertMeaning)}};
    // The release has examples instead of an enum, so another text is not refused here. For craft
    // only the names are checked at this point; what a craft may hold follows from the revert key
    // in allOf.
    Json overlay = closedObject(
        {{"$schema", schemaKey},
         {"release", {{"type", "string"}, {"examples", releases}}},
         {"revert", revertKey},
         {"mod", {{"$ref", "#/$defs/mod"}}},
         {"settings", closedObject(fieldsSchema(fieldsOf(SectionKind::Settings), characters))},
         {"craft", {{"type", "object"}, {"propertyNames", {{"enum", names}}}}}});
    overlay["title"] = "an overlay file";
    auto craftIs = [](const std::string& def) {
        return Json{
            {"properties", {{"craft", {{"additionalProperties", {{"$ref", "#/$defs/" + def}}}}}}}};
    };
    // Both conditions need "required", because "properties" also passes when the key is absent.
    // Without it a patch naming no release would lose the B-Wing, and one without revert would get
    // the wider stored limits. A patch with revert = false fails the const and goes to "else".
    overlay["allOf"] = Json::array(
        {// A patch for a release without the B-Wing cannot name it.
         {{"if",
           {{"properties", {{"release", {{"enum", withoutBWing}}}}},
            {"required", Json::array({"release"})}}},
          {"then", {{"properties", {{"craft", {{"propertyNames", {{"enum", olderNames}}}}}}}}}},
         {{"if",
           {{"properties", {{"revert", {{"const", true}}}}},
            {"required", Json::array({"revert"})}}},
          {"then", craftIs("craft_as_stored")},
          {"else", craftIs("craft")}}});
    Json pilot = closedObject(
        {{"$schema", schemaKey},
         {"revert", revertKey},
         {"mod", {{"$ref", "#/$defs/mod"}}},
         {"pilot", closedObject(fieldsSchema(fieldsOf(SectionKind::Pilot), characters))}});
    pilot["title"] = "a pilot file";

    // The two kinds of file are joined by anyOf because a patch with only a [mod] table fits both,
    // which oneOf would refuse. The definitions sit at the root, where each "#/$defs/" reference
    // looks for them.
    Json root = {
        {"$schema", "https://json-schema.org/draft/2020-12/schema"},
        {"title", "velkaro dump or patch"},
        {"description",
         "What velkaro dump prints and velkaro apply takes, for an overlay file (*.OVL) or a "
         "pilot file (*.PLT). A patch holds only what it changes. " +
             std::string(kSlotRule) + ", which this schema cannot say. " +
             std::string(kAsTheFileHas) +
             "; this schema, which cannot see the file, holds it to "
             "the editor's limits."},
        {"anyOf", Json::array({overlay, pilot})},
        {"$defs", std::move(defs)}};
    // dump throws on a string that is not UTF-8, so names and meanings from the tables must be
    // UTF-8.
    return root.dump(2) + "\n";
}

std::string schemaManSection() {
    // A bare backslash would start a roff escape, and a bare hyphen may be set as a typographic
    // one that cannot be copied into a patch; \e and \- print the plain characters.
    auto roff = [](std::string_view text) {
        std::string out;
        for (char c : text) {
            if (c == '\\') {
                out += "\\e";
            } else if (c == '-') {
                out += "\\-";
            } else {
                out += c;
            }
        }
        // A line that starts with a dot or an apostrophe is a request to roff, and \& keeps it
        // text. Only the first character is looked at, so the texts passed in are to be single
        // lines.
        if (!out.empty() && (out.front() == '.' || out.front() == '\'')) out.insert(0, "\\&");
        return out;
    };
    std::string out =
        ".SH PATCH KEYS\n"
        "Every key a dump prints and a patch may hold, as\n"
        ".B velkaro schema\n"
        "lists them.\n"
        ".I NAME\n"
        "is a craft's list text, as\n"
        ".B velkaro craft\n"
        "lists them; a list takes an array of every entry or a table keyed by index.\n" +
        roff(kSlotRule) + ".\n" + roff(kAsTheFileHas) + ".\n";
    for (const KeyRow& row : keyRows()) {
        // .TP takes the next line as the tag and what follows as the indented body, so the key
        // must stand alone on its line.
        out += ".TP\n.B " + roff(row.key) + "\n" + roff(row.type);
        if (!row.range.empty()) out += ", " + roff(row.range);
        if (!row.meaning.empty()) out += ": " + roff(row.meaning);
        out += ".\n";
    }
    return out;
}

}  // namespace velkaro::cli
