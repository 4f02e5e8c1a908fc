#pragma once
// The readable form of what the program owns in a file: the tree that dump
// prints, diff compares and a patch changes. Keys and their order are the
// same in TOML and JSON.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "ovl/overlay_file.hpp"
#include "pilots/pilot_file.hpp"

namespace velkaro::cli {

using Document = nlohmann::ordered_json;

// How a value of the tree is checked and turned back into bytes.
enum class FieldKind { Flag, Integer, Text, EnergyType, ProjectileType, Rank };

struct FieldSpec {
    std::string_view key;
    FieldKind kind;
    long long low = 0;  // Integer: the range of the stored type
    long long high = 0;
    std::size_t width = 0;  // Text: bytes of the field
};

// A field holding one entry per slot or rack.
struct ListSpec {
    std::string_view key;
    std::size_t count;
    std::span<const FieldSpec> entry;
};

std::span<const FieldSpec> craftFields();
std::span<const ListSpec> craftLists();
std::span<const FieldSpec> settingFields();
std::span<const FieldSpec> pilotFields();

Document overlayDocument(const ovl::OverlayContents& contents);
Document pilotDocument(const pilots::PilotRecord& pilot);

// The inverse of the above for a document whose values passed checkValue.
ovl::OverlayContents overlayFromDocument(const Document& doc, const ovl::GameVersion& version);
pilots::PilotRecord pilotFromDocument(const Document& doc);

// The document value a patch value stands for, in the form a dump writes
// (a weapon code that has a name becomes the name, a text loses the padding
// that writing puts back); or an error message for a user.
struct Checked {
    Document value;
    std::string error;  // empty when value is good
};
Checked checkText(const FieldSpec& spec, std::string_view utf8);
Checked checkInteger(const FieldSpec& spec, long long value);
// A weapon type or rank given by its name.
Checked checkName(const FieldSpec& spec, std::string_view name);

}  // namespace velkaro::cli
