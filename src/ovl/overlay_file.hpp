#pragma once
// A whole overlay file as the program holds it: the release, every craft,
// every rack and the three settings. Read at once on load; written back in
// place on save, or not at all.

#include <string>

#include "ovl/game_version.hpp"
#include "ovl/setting_patches.hpp"
#include "ovl/ship_record.hpp"
#include "platform/file_system.hpp"

namespace velkaro::ovl {

struct OverlayContents {
    const GameVersion* version = nullptr;
    ShipTable ships;
    RackTable racks;
    SettingFlags settings;
};

enum class ReadProblem {
    None,
    CannotOpen,     // missing, no permission
    NotRecognised,  // none of the four version tags
    TooShort,       // a tag, but the file ends before its ship table does
    ReadFailed,     // an I/O error
};

struct ReadOutcome {
    OverlayContents contents;  // complete only when problem is None
    ReadProblem problem = ReadProblem::None;
    std::string reason;  // for a user: "file is 1200 bytes, needs 186229"
};

// Recognises the release and reads every craft, rack and setting. Nothing
// partial is ever returned: on any problem the contents are empty.
ReadOutcome readOverlayFile(platform::FileSystem& fs, const std::string& path);

// Writes every craft record, every rack entry and the three patch sites of
// `contents` into the existing file in place, then flushes it to the disk;
// records and patch sites that hold those bytes already are not rewritten.
// The file must carry the same release. If a write fails part way, the
// bytes already written are put back as they were before; `unchanged`, when
// given, tells after a failure whether the file holds its old bytes (false
// when putting them back failed too, as on a disk that has stopped writing).
platform::Status writeOverlayFile(platform::FileSystem& fs, const std::string& path,
                                  const OverlayContents& contents, bool* unchanged = nullptr);

}  // namespace velkaro::ovl
