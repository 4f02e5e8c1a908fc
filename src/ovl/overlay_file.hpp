#pragma once
// A whole overlay file as the program holds it: the release, every craft,
// every rack and the three settings. Read at once on load; written back as a
// whole new file on save (platform/durable_write.hpp), or not at all.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ovl/game_version.hpp"
#include "ovl/setting_patches.hpp"
#include "ovl/ship_record.hpp"
#include "platform/durable_write.hpp"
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
    std::vector<std::uint8_t> fileBytes;  // the whole file, likewise
    ReadProblem problem = ReadProblem::None;
    std::string reason;  // for a user: "file is 1200 bytes, needs 186229"
};

enum class KeepBytes {
    WholeFile,  // fileBytes holds the whole file
    None,       // only the ship table is read; fileBytes stays empty
};

// Recognises the release and reads every craft, rack and setting. Nothing
// partial is ever returned: on any problem the contents are empty.
ReadOutcome readOverlayFile(platform::FileSystem& fs, const std::string& path,
                            KeepBytes keep = KeepBytes::WholeFile);

// Which of the three patch sites a write puts its setting into.
struct SettingSites {
    bool laser = true;
    bool projectile = true;
    bool timer = true;
};

// Writes every craft record, every rack entry and the chosen patch sites of
// `contents` into `file`, a whole file of the release of `contents`.
void putContents(std::span<std::uint8_t> file, const OverlayContents& contents,
                 SettingSites sites = {});
// `base` with putContents done.
std::vector<std::uint8_t> overlayBytesWith(std::vector<std::uint8_t> base,
                                           const OverlayContents& contents);

// The existing file's bytes as they are now, with every craft record, rack
// entry and patch site of `contents` written into them; nothing, and `why`,
// when the file cannot be read or no longer carries the same release.
std::optional<std::vector<std::uint8_t>> overlayBytesOnDisk(platform::FileSystem& fs,
                                                            const std::string& path,
                                                            const OverlayContents& contents,
                                                            platform::Status& why);

// Writes every craft record, every rack entry and the three patch sites of
// `contents` into the existing file: its bytes as they are now, those
// replaced, as one durable write. The file must carry the same release.
// `written`, when given, gets the whole file as it was to be written once
// the write began; `outcome` tells after a failure what the file holds and
// what is left beside it.
platform::Status writeOverlayFile(platform::FileSystem& fs, const std::string& path,
                                  const OverlayContents& contents,
                                  platform::WriteOutcome* outcome = nullptr,
                                  std::vector<std::uint8_t>* written = nullptr);

}  // namespace velkaro::ovl
