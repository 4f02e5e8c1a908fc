#include "edit/kept_work.hpp"

#include <algorithm>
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

// A kept copy's name: the file's, with a hash of its real path before its
// extension (`stem` and `extension` of that name).
struct KeptName {
    std::string stem;
    std::string extension;
    std::string name() const { return stem + extension; }
};

KeptName keptName(const std::string& realPath) {
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx",
                  static_cast<unsigned long long>(pathHash(realPath)));
    const std::string name = platform::nameOf(realPath);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) return {name + "-" + hash, ""};
    return {name.substr(0, dot) + "-" + hash, name.substr(dot)};
}

std::string keptDirectory() {
    const std::string state = platform::userStateDirectory();
    return state.empty() ? state : platform::joinPath(state, "unsaved");
}

bool startsWith(const std::string& s, const std::string& with) { return s.rfind(with, 0) == 0; }
bool endsWith(const std::string& s, const std::string& with) {
    return s.size() >= with.size() && s.compare(s.size() - with.size(), with.size(), with) == 0;
}

}  // namespace

std::string keptWorkPath(const std::string& path) {
    const std::string directory = keptDirectory();
    if (directory.empty()) return directory;
    return platform::joinPath(directory, keptName(platform::realPathOf(path)).name());
}

KeptWork keepUnsavedWork(const OpenFile& file, platform::FileSystem& fs) {
    const std::string directory = keptDirectory();
    const std::string lost = "The unsaved changes to " + file.openFileName + " are lost: ";
    if (directory.empty())
        return {false, lost + "there is no folder to keep them in ($HOME is not set)."};
    if (platform::Status st = platform::makeOwnDirectory(fs, directory); !st)
        return {false, lost + st.message};
    const std::vector<std::uint8_t> bytes = ovl::overlayBytesWith(file.fileBytes, file.contents());
    platform::FileIdentity own;
    own.mode = 0600;
    // A new file, never one that is there: an older copy (not taken back at
    // a load) or another run's, ended at the same time, keeps its own name,
    // and this one takes the next with the process's number.
    const KeptName kept = keptName(platform::realPathOf(file.path()));
    const std::string pid = std::to_string(platform::currentProcessId());
    platform::WriteOutcome out;
    for (int n = 0; n < 100; ++n) {
        const std::string name =
            n == 0
                ? kept.name()
                : kept.stem + "-" + pid + (n > 1 ? "-" + std::to_string(n) : "") + kept.extension;
        const std::string path = platform::joinPath(directory, name);
        if (fs.identify(path)) continue;
        out = platform::createWithContents(fs, directory, name, bytes, own);
        if (out.ok())
            return {true, "The unsaved changes to " + file.path() + " are kept in " + path +
                              "; load the file again to get them back."};
        if (!fs.identify(path)) break;  // not taken meanwhile: it failed
    }
    return {false, lost + (out.status.message.empty() ? std::string("every name for them is taken.")
                                                      : out.status.message)};
}

std::vector<std::string> keptWorkFor(const OpenFile& file, platform::FileSystem& fs) {
    std::vector<std::string> found;
    const std::string directory = keptDirectory();
    if (!file.fileLoaded() || directory.empty()) return found;
    const auto entries = fs.list(directory);
    if (!entries) return found;
    const KeptName kept = keptName(platform::realPathOf(file.path()));
    for (const platform::DirEntry& e : *entries) {
        if (e.isDirectory) continue;
        // The temporary of a run killed while it kept its copy: put right as
        // a load of that copy would (removed once its process is gone).
        if (startsWith(e.name, "." + kept.stem) && endsWith(e.name, ".tmp")) {
            const std::size_t at = e.name.find(".velkaro-");
            if (at != std::string::npos)
                platform::recoverInterruptedWrite(
                    fs, platform::joinPath(directory, e.name.substr(1, at - 1)));
            continue;
        }
        if (e.name == kept.name() ||
            (startsWith(e.name, kept.stem + "-") && endsWith(e.name, kept.extension)))
            found.push_back(platform::joinPath(directory, e.name));
    }
    // The first one kept first, then the others as they were named.
    std::sort(found.begin(), found.end(), [&](const std::string& a, const std::string& b) {
        const bool aFirst = platform::nameOf(a) == kept.name();
        const bool bFirst = platform::nameOf(b) == kept.name();
        return aFirst != bFirst ? aFirst : a < b;
    });
    return found;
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
