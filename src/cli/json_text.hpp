#pragma once
// Documents as JSON text, and JSON patch text as a patch tree.

#include <string>
#include <string_view>

#include "cli/document.hpp"
#include "cli/patch_tree.hpp"

namespace velkaro::cli {

// The same tree as toToml writes, indented by two.
std::string toJson(const Document& doc);
// Messages carry the line only: the caller names the patch.
ParsedPatch parseJsonPatch(std::string_view text);

}  // namespace velkaro::cli
