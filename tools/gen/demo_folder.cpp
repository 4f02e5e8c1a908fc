/*
 * Fills a directory with a fixed set of synthetic overlay and pilot files, leaving what is there
 * alone. Two tables give the names, seeds and values; makeDemoFolder builds the bytes of one entry
 * after another and hands them to its local writeOne, which checks for the file, writes it if
 * missing and records the outcome. Overlays go before pilots, and the first failed write ends the
 * run.
 */
#include "demo_folder.hpp"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "file_bytes.hpp"
#include "overlay_gen.hpp"
#include "pilot_gen.hpp"

namespace velkaro::gen {

namespace {

struct DemoOverlay {
    const char* name;
    const char* versionCode;
    std::uint32_t seed;
    ovl::SettingFlags settings;
};

constexpr DemoOverlay kOverlays[] = {
    {"XW10.OVL", "1.0", 10, {}},
    {"XW11.OVL", "1.1", 11, {}},
    {"XW11A.OVL", "1.1a", 12, {false, true, false}},
    {"XW12.OVL", "1.2", 13, {true, false, true}},
};

struct DemoPilot {
    const char* name;
    PilotSpec spec;
};

// clang-format off
const DemoPilot kPilots[] = {
    {"LUKE.PLT",  {.seed = 21, .size = 256, .killed = 0, .captured = 0, .rank = 3, .score = 48210,  .rating = 49535}},
    {"WEDGE.PLT", {.seed = 22, .size = 256, .killed = 0, .captured = 0, .rank = 4, .score = 150000, .rating = 65535}},
    {"BIGGS.PLT", {.seed = 23, .size = 256, .killed = 1, .captured = 0, .rank = 2, .score = 9000,   .rating = 16535}},
};
// clang-format on

bool exists(const std::string& path) {
    struct stat info {};
    // lstat does not follow links, so a dangling link also counts as an existing file.
    return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace

platform::Status makeDemoFolder(const std::string& directory, std::vector<DemoFile>* files) {
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    if (error) {
        return platform::Status::failure("Cannot create " + directory + ": " + error.message());
    }
    auto writeOne = [&](const char* name,
                        const std::vector<std::uint8_t>& bytes) -> platform::Status {
        std::string path = platform::joinPath(directory, name);
        DemoFile file{name, false, {}};
        platform::Status status;
        if (exists(path)) {
            file.note = "already there, left as it is";
        } else {
            // Keep closes the gap after the check above: a file that appears in between is not
            // overwritten, but it does come back as a failure.
            status = writeFileBytes(path, bytes, IfExists::Keep);
            file.created = status.ok;
            file.note = status.message;
        }
        // Recorded before returning, so the list includes the entry that failed.
        if (files) files->push_back(file);
        return status;
    };
    for (const DemoOverlay& demo : kOverlays) {
        // The version codes in kOverlays must be known to findGameVersion, as its result is
        // dereferenced directly.
        OverlaySpec spec = defaultOverlaySpec(*ovl::findGameVersion(demo.versionCode), demo.seed);
        spec.settings = demo.settings;
        if (platform::Status status = writeOne(demo.name, makeOverlay(spec)); !status) {
            return status;
        }
    }
    for (const DemoPilot& demo : kPilots) {
        if (platform::Status status = writeOne(demo.name, makePilot(demo.spec)); !status) {
            return status;
        }
    }
    return platform::Status::success();
}

}  // namespace velkaro::gen
