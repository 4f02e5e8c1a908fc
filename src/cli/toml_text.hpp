#pragma once
// Documents as TOML text, and patch text as a TOML table.

#include <toml++/toml.h>

#include <string>
#include <string_view>

#include "cli/document.hpp"

namespace velkaro::cli {

// The document as TOML: the release, then a [section] for the settings, each
// craft and the pilot; a dump's lists one entry a line, a patch's lists as
// tables keyed by index.
std::string toToml(const Document& doc);
// One value as TOML writes it: "text", 12, true, "R Lasers".
std::string tomlValue(const FieldSpec& field, const FieldValue& value);
// A text as a TOML string: "1.2".
std::string tomlText(std::string_view text);

struct ParsedPatch {
    toml::table table;
    std::string error;  // "3: expected '=' ..." when the text is no patch
};
ParsedPatch parseTomlPatch(std::string_view text, const std::string& sourceName);

// The line of a value in its patch, 0 when unknown.
int lineOf(const toml::node& node);

}  // namespace velkaro::cli
