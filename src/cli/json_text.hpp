#pragma once
// Documents as JSON text, and JSON patch text as a patch tree.

#include <string>
#include <string_view>

#include "cli/diff.hpp"
#include "cli/document.hpp"
#include "cli/patch_tree.hpp"

namespace velkaro::cli {

// The same tree as toToml writes, indented by two.
std::string toJson(const Document& doc);
// Differences as a list of {"field", "a", "b"}: a field's values as a dump
// writes them, the releases as texts; a craft only one file has is true in
// that one and null in the other.
std::string changesToJson(const std::vector<Change>& changes);
// Messages carry the line only: the caller names the patch.
ParsedPatch parseJsonPatch(std::string_view text);

}  // namespace velkaro::cli
