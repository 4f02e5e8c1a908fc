#pragma once
// What differs between two documents of the same kind of file.

#include <string>
#include <vector>

#include "cli/document.hpp"

namespace velkaro::cli {

// One difference as values: a field's, the release's, or a craft only one
// file has.
struct Change {
    std::string field;                // "X-Wing.hull", "release", "B-Wing"
    const FieldSpec* spec = nullptr;  // null for the release and a craft
    FieldValue a, b;                  // the release: in `text`
    bool inA = true, inB = true;      // false for the file a craft is missing from
};

struct Difference {
    // "X-Wing.hull: 300 -> 400", "B-Wing: only in A"
    std::vector<std::string> lines;
    std::vector<Change> changes;  // the same, one for each line
    // What turns the first into the second, without a release, so that it
    // applies to any release that has the craft it names: the sections that
    // differ with only the places that differ given, and whole the craft
    // that only the second has.
    Document patch;
};

Difference compareDocuments(const Document& a, const Document& b);

}  // namespace velkaro::cli
