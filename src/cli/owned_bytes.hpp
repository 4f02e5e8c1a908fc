#pragma once
// A file's bytes held in memory as the program reads them: an overlay file
// given on standard input or made by a byte patch, and the runs of bytes the
// program owns in each kind of file.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ovl/overlay_file.hpp"
#include "ovl/record_layout.hpp"

namespace velkaro::cli {

// Nothing, and `why`, when the bytes are no overlay file of a known release.
std::optional<ovl::OverlayContents> overlayInMemory(std::span<const std::uint8_t> bytes,
                                                    std::string& why);

// Every byte the program reads and writes, as runs sorted by offset: of an
// overlay file of `version` its craft fields, racks and three setting sites;
// of a pilot file (`version` null) its five fields.
std::vector<ovl::layout::Span> ownedRuns(const ovl::GameVersion* version);

}  // namespace velkaro::cli
