#pragma once
// Documents as JSON text, and JSON patch text as a TOML table.

#include <string>
#include <string_view>

#include "cli/document.hpp"
#include "cli/toml_text.hpp"

namespace velkaro::cli {

// The same tree as toToml writes, indented by two.
std::string toJson(const Document& doc);
// JSON has no lines to point at: its values carry no source position.
ParsedPatch parseJsonPatch(std::string_view text);

}  // namespace velkaro::cli
