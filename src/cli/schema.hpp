#pragma once
// Every key a dump or a patch may hold, told from the field tables the
// documents are built from: as a table for people, as a JSON Schema for
// editors and checkers, and as a section of the man page.

#include <string>

namespace velkaro::cli {

// One line a key: the key, its type, its range or names, its meaning.
std::string schemaTable();
// A JSON Schema (draft 2020-12) that takes exactly the patches apply takes,
// for a file of the patch's release (any release when it names none).
std::string schemaJson();
// The man page's section of the keys, in roff.
std::string schemaManSection();

}  // namespace velkaro::cli
