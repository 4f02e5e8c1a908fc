#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "platform/file_system.hpp"
#include "platform/process_state.hpp"

namespace velkaro::platform {

std::uint64_t currentProcessId() { return static_cast<std::uint64_t>(::getpid()); }

bool processIsGone(std::uint64_t id) {
    if (id == 0 || id > static_cast<std::uint64_t>(INT32_MAX)) return false;
    const auto pid = static_cast<pid_t>(id);
    return pid == ::getpid() || (::kill(pid, 0) != 0 && errno == ESRCH);
}

std::string userStateDirectory() {
    const char* state = std::getenv("XDG_STATE_HOME");
    const char* home = std::getenv("HOME");
    if (state != nullptr && *state == '/') return state;
    if (home != nullptr && *home == '/') return joinPath(home, ".local/state");
    return {};
}

bool makeUserDirectories(const std::string& directory) {
    std::string at;
    std::size_t from = 0;
    while (from < directory.size()) {
        const std::size_t slash = std::min(directory.find('/', from + 1), directory.size());
        at = directory.substr(0, slash);
        from = slash;
        if (::mkdir(at.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return true;
}

}  // namespace velkaro::platform
