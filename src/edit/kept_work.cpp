#include "edit/kept_work.hpp"

#include <cstdint>
#include <cstdio>

#include "edit/edit_history.hpp"
#include "ovl/overlay_file.hpp"
#include "platform/durable_write.hpp"
#include "platform/process_state.hpp"

namespace velkaro::edit {

namespace {

// FNV-1a: names apart the files of one name in different folders.
std::uint64_t pathHash(const std::string& path) {
    std::uint64_t h = 14695981039346656037ull;
    for (const char c : path) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

std::string keptName(const std::string& realPath) {
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx",
                  static_cast<unsigned long long>(pathHash(realPath)));
    const std::string name = platform::nameOf(realPath);
    const std::size_t dot = name.rfind('.');
    const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
    const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot);
    return stem + "-" + hash + extension;
}

std::string keptDirectory() {
    const std::string state = platform::userStateDirectory();
    return state.empty() ? state : platform::joinPath(state, "unsaved");
}

}  // namespace

std::string keptWorkPath(const std::string& path) {
    const std::string directory = keptDirectory();
    if (directory.empty()) return directory;
    return platform::joinPath(directory, keptName(platform::realPathOf(path)));
}

KeptWork keepUnsavedWork(const OpenFile& file, platform::FileSystem& fs) {
    const std::string kept = keptWorkPath(file.path());
    const std::string lost = "The unsaved changes to " + file.openFileName + " are lost: ";
    if (kept.empty())
        return {false, lost + "there is no folder to keep them in ($HOME is not set)."};
    const std::string directory = platform::directoryOf(kept);
    if (platform::Status st = platform::makeOwnDirectory(fs, directory); !st)
        return {false, lost + st.message};
    // Made whole under a name of its own, then named: the newest changes
    // replace an older copy (one the user did not take back at a load) only
    // once they are all there.
    const std::string fresh = platform::nameOf(kept) + ".new";
    const std::string freshPath = platform::joinPath(directory, fresh);
    if (fs.identify(freshPath)) (void)fs.remove(freshPath);  // left by a run that was killed
    const std::vector<std::uint8_t> bytes = ovl::overlayBytesWith(file.fileBytes, file.contents());
    platform::FileIdentity own;
    own.mode = 0600;
    const platform::WriteOutcome out =
        platform::createWithContents(fs, directory, fresh, bytes, own);
    if (!out.ok()) return {false, lost + out.status.message};
    if (platform::Status st = fs.replace(freshPath, kept); !st) {
        (void)fs.remove(freshPath);
        return {false, lost + st.message};
    }
    (void)fs.syncDirectory(directory);
    return {true, "The unsaved changes to " + file.path() + " are kept in " + kept +
                      "; load the file again to get them back."};
}

std::optional<std::string> keptWorkFor(const OpenFile& file, platform::FileSystem& fs) {
    if (!file.fileLoaded()) return std::nullopt;
    std::string kept = keptWorkPath(file.path());
    if (kept.empty() || !fs.identify(kept)) return std::nullopt;
    return kept;
}

std::optional<std::string> restoreKeptWork(OpenFile& file, platform::FileSystem& fs,
                                           const std::string& kept) {
    const std::string cannot = "Cannot take back the changes kept in " + kept + ":\r";
    const ovl::ReadOutcome read = ovl::readOverlayFile(fs, kept);
    if (read.problem != ovl::ReadProblem::None)
        return cannot +
               (read.reason.empty() ? std::string("it is not an overlay file.") : read.reason);
    const ovl::OverlayContents& in = read.contents;
    if (in.version != file.version || in.ships.size() != file.ships.size() ||
        in.racks.size() != file.racks.size())
        return cannot + "they are of another release than " + file.openFileName + ".";
    EditedState before = editedState(file);
    file.ships = in.ships;
    file.racks = in.racks;
    file.settings = in.settings;
    // The settings they change show as not yet in the file.
    const ovl::SettingFlags& was = file.inFile.settings;
    file.settingMarks = {in.settings.unlimitedLaserPower != was.unlimitedLaserPower,
                         in.settings.unlimitedProjectiles != was.unlimitedProjectiles,
                         in.settings.missionTimerDisabled != was.missionTimerDisabled};
    recordStep(file, std::move(before), file.currentShipIndex);
    // Taken in: a copy that could not be removed is only offered again.
    (void)discardKeptWork(fs, kept);
    return std::nullopt;
}

std::optional<std::string> discardKeptWork(platform::FileSystem& fs, const std::string& kept) {
    if (platform::Status st = fs.remove(kept); !st) return st.message;
    return std::nullopt;
}

std::string restoreKeptQuestion(const OpenFile& file, const std::string& kept) {
    return file.openFileName + " has unsaved changes kept from a run that was ended " +
           "before they were saved (in " + kept + ").\rTake them back? " +
           "No discards them; Cancel keeps them for later.";
}

}  // namespace velkaro::edit
