#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "platform/durable_write.hpp"
#include "platform/process_state.hpp"
#include "platform/system_error_text.hpp"

namespace velkaro::platform {

std::uint64_t currentProcessId() { return static_cast<std::uint64_t>(::getpid()); }

bool processIsGone(std::uint64_t id) {
    if (id == 0 || id > static_cast<std::uint64_t>(INT32_MAX)) return false;
    const auto pid = static_cast<pid_t>(id);
    return pid == ::getpid() || (::kill(pid, 0) != 0 && errno == ESRCH);
}

std::uint32_t currentUserId() { return ::geteuid(); }

namespace {

// The folders of `directory` that are missing, the last one given `mode`
// (the others 0755), each flushed into its parent.
Status makeDirectories(FileSystem& fs, const std::string& directory, mode_t mode) {
    std::size_t from = 0;
    while (from < directory.size()) {
        const std::size_t slash = std::min(directory.find('/', from + 1), directory.size());
        const std::string at = directory.substr(0, slash);
        from = slash;
        const bool last = at == directory;
        if (::mkdir(at.c_str(), last ? (mode & 0777) : 0755) != 0) {
            if (errno == EEXIST) continue;
            const int error = errno;
            return Status::failure(failedBecause("Cannot create directory " + at, error), error);
        }
        // mkdir leaves out what the umask takes, and the sticky bit.
        if (last && ::chmod(at.c_str(), mode) != 0) {
            const int error = errno;
            return Status::failure(failedBecause("Cannot set the mode of directory " + at, error),
                                   error);
        }
        if (Status st = fs.syncDirectory(directoryOf(at)); !st) return st;
    }
    return Status::success();
}

}  // namespace

std::string sharedJournalDirectory() {
    const char* chosen = std::getenv("VELKARO_JOURNAL_DIR");
    if (chosen != nullptr && *chosen == '/') return chosen;
    return "/var/tmp/velkaro-journals";
}

// The last folder is for every user, as /tmp is: a journal in it cannot
// outlive its name after a power cut.
Status makeSharedDirectory(FileSystem& fs, const std::string& directory) {
    return makeDirectories(fs, directory, 01777);
}

Status makeOwnDirectory(FileSystem& fs, const std::string& directory) {
    return makeDirectories(fs, directory, 0700);
}

std::string userStateDirectory() {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state != nullptr && *state == '/') return joinPath(state, "velkaro");
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home == '/') return joinPath(home, ".local/state/velkaro");
    return {};
}

std::string realPathOf(const std::string& path) {
    char* real = ::realpath(path.c_str(), nullptr);
    if (real == nullptr) return path;
    std::string out = real;
    std::free(real);
    return out;
}

}  // namespace velkaro::platform
