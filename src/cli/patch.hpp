#pragma once
// Putting a patch into a file's document, checking every value against the
// field it names before anything is changed.

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli/document.hpp"
#include "cli/patch_tree.hpp"

namespace velkaro::cli {

struct PatchFailure {
    int line = 0;  // in the patch
    std::string message;
    // A value an earlier patch of the same apply set otherwise: that patch's
    // index and line. The message then reads "X-Wing.hull: 400 and 450".
    int otherPatch = -1;
    int otherLine = 0;
};

// Which patch set a value, while several go into one document in turn.
struct Claim {
    int patch = 0;
    int line = 0;
    FieldValue value;
};
// Keyed by section index and place.
using Claims = std::map<std::pair<std::size_t, std::size_t>, Claim>;

struct MergeOptions {
    // Craft the file's release lacks are left out with a warning instead of
    // refusing the patch.
    bool skipMissing = false;
    // With claims: a later patch may change what an earlier one set.
    bool lastWins = false;
    int patch = 0;             // this patch's index among those applied together
    Claims* claims = nullptr;  // null for a patch applied alone
    std::vector<PatchFailure>* warnings = nullptr;  // what is taken but worth saying
};

// The patch's [mod] table, checked: its texts in the order of kModKeys.
struct ModHeaderRead {
    ModHeader header;
    std::optional<PatchFailure> failure;
};
ModHeaderRead readModHeader(const PatchNode& patch);

// The failure is the first by line of all the patch holds. On failure `doc`
// may hold part of the patch. `changed`, when given, tells whether a value of
// `doc` now differs from what it was.
std::optional<PatchFailure> mergePatch(const PatchNode& patch, Document& doc,
                                       bool* changed = nullptr, const MergeOptions& options = {});

}  // namespace velkaro::cli
