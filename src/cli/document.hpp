#pragma once
// The readable form of what the program owns in a file: what dump prints,
// diff compares and a patch changes. A document is flat: each section (the
// settings, one craft, the pilot) holds one value for each place of its
// kind, in the order dump writes them, so comparing two documents is
// comparing values place by place. Keys and their order are the same in
// TOML and JSON.

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ovl/craft_fields.hpp"
#include "ovl/overlay_file.hpp"
#include "plt/pilot_file.hpp"

namespace velkaro::cli {

// How a value is checked, shown and turned back into bytes.
enum class FieldKind { Flag, Integer, Text, EnergyType, ProjectileType, Rank };

struct FieldSpec {
    std::string_view key;
    FieldKind kind;
    long long low = 0;  // Integer: the range of the stored type
    long long high = 0;
    std::size_t width = 0;  // Text: bytes of the field
    char fill = ' ';        // Text: the padding that writing puts back
    // A craft's field: its row of the craft field table, which has its
    // limits in the editor and the names of its values.
    const ovl::CraftField* craft = nullptr;
    std::string_view label = {};  // a few words for people
    std::string_view meaning = {};
};

// A field holding one entry per slot or rack.
struct ListSpec {
    std::string_view key;
    std::size_t count;
    std::span<const FieldSpec> entry;
};

enum class SectionKind { Settings, Craft, Pilot };

std::span<const FieldSpec> fieldsOf(SectionKind kind);
std::span<const ListSpec> listsOf(SectionKind kind);

// Where a value sits in its section: a field of its own, or a field of one
// entry of a list. Places of fields of their own come first, then the lists'
// entries in order.
struct Place {
    const FieldSpec* field;
    const ListSpec* list;  // null for a field of its own
    std::size_t entry = 0;
};
std::span<const Place> placesOf(SectionKind kind);
// The index of a place; `list` null for a field of its own.
std::size_t placeIndex(SectionKind kind, const ListSpec* list, std::size_t entry,
                       const FieldSpec& field);

// A flag (0 or 1), a number, or a weapon type or rank code in `number`; a
// text as the game's bytes without the padding that writing puts back.
struct FieldValue {
    long long number = 0;
    std::string text;
    bool operator==(const FieldValue&) const = default;
};

struct Section {
    SectionKind kind;
    std::string name;                // the craft's list text; "settings", "pilot"
    std::vector<FieldValue> values;  // one for each place of the kind
    // In a patch, the places it names; empty when every place is given (a
    // whole section, as dump writes it).
    std::vector<bool> given;

    bool isGiven(std::size_t place) const { return given.empty() || given[place]; }
    bool operator==(const Section&) const = default;
};

// The texts a patch may carry about itself in its [mod] table, in the order
// they are written.
struct ModKey {
    std::string_view key;
    std::string_view meaning;
};
inline constexpr std::array<ModKey, 5> kModKeys = {{
    {"name", "the mod's name, named in apply's messages"},
    {"version", "the mod's version"},
    {"author", "who made it"},
    {"description", "what it changes"},
    {"url", "where it is shared"},
}};
// Key and text, in the order of kModKeys; empty when a patch has no [mod].
using ModHeader = std::vector<std::pair<std::string_view, std::string>>;

struct Document {
    std::string release;            // an overlay file's; empty for a pilot file and in a patch
    ModHeader mod;                  // a patch's own header; empty for a file
    // A patch that puts back values as a file held them, whether or not the
    // editor would store them.
    bool revert = false;
    std::vector<Section> sections;  // the settings then the craft in table order; or the pilot

    Section* find(SectionKind kind, std::string_view name);
    const Section* find(SectionKind kind, std::string_view name) const;
    bool operator==(const Document&) const = default;
};

// The section of a kind with every value zero; `given` set to none.
Section emptySection(SectionKind kind, std::string name);

Document overlayDocument(const ovl::OverlayContents& contents);
Document pilotDocument(const pilots::PilotRecord& pilot);

// The inverse of the above for a document of the release whose values are
// in range.
ovl::OverlayContents overlayFromDocument(const Document& doc, const ovl::GameVersion& version);
pilots::PilotRecord pilotFromDocument(const Document& doc);

// A weapon type's or rank's name where its code has one.
std::string_view nameOfCode(FieldKind kind, long long code);

// A patch value checked against its field, as the document holds it (a text
// loses the padding that writing puts back, a name becomes its code); or an
// error message for a user.
struct Checked {
    FieldValue value;
    std::string error;  // empty when value is good
};
Checked checkText(const FieldSpec& spec, std::string_view utf8);
Checked checkInteger(const FieldSpec& spec, long long value);
// A weapon type or rank given by its name.
Checked checkName(const FieldSpec& spec, std::string_view name);

// Why the editor could never store `value` in a craft's field (its part of
// the editor, and what it stores); empty when it could, or when the field is
// no craft's.
std::string editorRefusal(const FieldSpec& spec, const FieldValue& value);

}  // namespace velkaro::cli
