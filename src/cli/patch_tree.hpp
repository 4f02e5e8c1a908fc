#pragma once
// A patch as read, from TOML or JSON alike: each value with the line it
// stands on, a table's entries in the order of the text (a key given twice
// stays twice, for the merge to refuse).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace velkaro::cli {

// Limits a patch keeps, far beyond what any patch of a file needs (a whole
// file's dump as JSON is some 50 kB, 4,000 values, 5 levels deep): past them
// the patch is refused before it takes more memory.
inline constexpr std::size_t kPatchBytesLimit = 2 * 1024 * 1024;
inline constexpr std::size_t kPatchValuesLimit = 100'000;
inline constexpr std::size_t kPatchDepthLimit = 64;

struct PatchNode {
    // Other: a value a patch never holds (a TOML date or time).
    enum class Kind : std::uint8_t { Table, Array, Boolean, Integer, Float, Text, Other };
    Kind kind = Kind::Table;
    int line = 0;
    std::string key;        // an entry of a table: its key; empty in an array
    long long integer = 0;  // Boolean: 0 or 1; Integer
    std::string text;       // Text
    std::vector<PatchNode> items;  // Table, Array

    bool isTable() const { return kind == Kind::Table; }
};

struct ParsedPatch {
    PatchNode root;     // a table
    std::string error;  // "3: expected '=' ..." when the text is no patch
};

}  // namespace velkaro::cli
