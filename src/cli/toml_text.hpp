#pragma once
// Documents as TOML text, and patch text (TOML or JSON) as a TOML table.

#include <string>
#include <string_view>

#include <toml++/toml.h>

#include "cli/document.hpp"

namespace velkaro::cli {

// The document as TOML: top-level values, then a [section] for each table
// of the first two levels; lists of tables one entry a line.
std::string toToml(const Document& doc);
// One value as TOML writes it: "text", 12, true.
std::string tomlValue(const Document& value);

struct ParsedPatch {
    toml::table table;
    std::string error;  // "3: expected '=' ..." when the text is no patch
};
ParsedPatch parseTomlPatch(std::string_view text, const std::string& sourceName);
// JSON has no lines to point at: its values carry no source position.
ParsedPatch parseJsonPatch(std::string_view text);

// The line of a value in its patch, 0 when unknown.
int lineOf(const toml::node& node);

}  // namespace velkaro::cli
