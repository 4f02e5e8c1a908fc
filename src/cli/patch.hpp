#pragma once
// Putting a patch into a file's document, checking every value against the
// field it names before anything is changed.

#include <optional>
#include <string>

#include "cli/document.hpp"
#include "cli/patch_tree.hpp"

namespace velkaro::cli {

struct PatchFailure {
    int line = 0;  // in the patch
    std::string message;
};

// The failure is the first by line of all the patch holds. On failure `doc`
// may hold part of the patch. `changed`, when given, tells whether a value of
// `doc` now differs from what it was.
std::optional<PatchFailure> mergePatch(const PatchNode& patch, Document& doc,
                                       bool* changed = nullptr);

}  // namespace velkaro::cli
