#pragma once
// Putting a patch into a file's document, checking every value against the
// field it names before anything is changed.

#include <toml++/toml.h>

#include <optional>
#include <string>

#include "cli/document.hpp"

namespace velkaro::cli {

struct PatchFailure {
    int line = 0;  // in the patch, 0 when unknown
    std::string message;
};

// On failure `doc` may hold part of the patch. `changed`, when given, tells
// whether a value of `doc` now differs from what it was.
std::optional<PatchFailure> mergePatch(const toml::table& patch, Document& doc,
                                       bool* changed = nullptr);

}  // namespace velkaro::cli
