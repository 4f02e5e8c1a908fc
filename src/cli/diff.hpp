#pragma once
// What differs between two documents of the same kind of file.

#include <string>
#include <vector>

#include "cli/document.hpp"

namespace velkaro::cli {

struct Difference {
    // "X-Wing.hull: 300 -> 400", "B-Wing: only in A"
    std::vector<std::string> lines;
    // What turns the first into the second, without a release, so that it
    // applies to any release that has the craft it names: the sections that
    // differ with only the places that differ given, and whole the craft
    // that only the second has.
    Document patch;
};

Difference compareDocuments(const Document& a, const Document& b);

}  // namespace velkaro::cli
