#pragma once
// Documents as TOML text, and TOML patch text as a patch tree.

#include <string>
#include <string_view>

#include "cli/document.hpp"
#include "cli/patch_tree.hpp"

namespace velkaro::cli {

// The document as TOML: the release, then a [section] for the settings, each
// craft and the pilot; a dump's lists one entry a line, a patch's lists as
// tables keyed by index.
std::string toToml(const Document& doc);
// One value as TOML writes it: "text", 12, true, "R Lasers".
std::string tomlValue(const FieldSpec& field, const FieldValue& value);
// A text as a TOML string: "1.2".
std::string tomlText(std::string_view text);

// Messages carry the line only: the caller names the patch.
ParsedPatch parseTomlPatch(std::string_view text);

}  // namespace velkaro::cli
