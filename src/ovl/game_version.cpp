/*
 * Recognises the release of an overlay file by comparing its bytes with the tags in kGameVersions.
 * The pointers handed out lead into that constant table, so they stay valid and releases can be
 * compared by address. The tag alone decides; checkOverlaySize is the separate step that shows the
 * ship table fits.
 */
#include "ovl/game_version.hpp"

#include <algorithm>
#include <string>
#include <vector>

namespace velkaro::ovl {

const GameVersion* detectGameVersion(platform::ByteFile& file, platform::Status* why) {
    if (why) *why = platform::Status::success();
    for (const GameVersion& version : kGameVersions) {
        // A file of 173000 bytes ends before the 1.2 tag (173574 + 4) but may still match another
        // row, so the row is skipped instead of failing the search.
        if (std::uint64_t{version.tagOffset} + version.tag.size() > file.size()) {
            continue;
        }
        std::vector<std::uint8_t> found(version.tag.size());
        if (platform::Status read = file.read(version.tagOffset, found); !read) {
            // The search stops here because a later match could not show that this row did not
            // match first.
            if (why) *why = read;
            return nullptr;
        }
        if (std::equal(found.begin(), found.end(), version.tag.begin(),
                       [](std::uint8_t b, char c) { return b == static_cast<std::uint8_t>(c); })) {
            return &version;
        }
    }
    return nullptr;
}

const GameVersion* findGameVersion(std::string_view versionCode) {
    for (const GameVersion& version : kGameVersions) {
        if (version.versionCode == versionCode) {
            return &version;
        }
    }
    return nullptr;
}

platform::Status checkOverlaySize(const platform::ByteFile& file, const GameVersion& version) {
    if (file.size() >= ovlTableEnd(version)) {
        return platform::Status::success();
    }
    return platform::Status::failure("file is " + std::to_string(file.size()) + " bytes, needs " +
                                     std::to_string(ovlTableEnd(version)));
}

}  // namespace velkaro::ovl
