#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/program_path.hpp"
#include "platform_config.hpp"

#if VELKARO_HAVE_NSGETEXECUTABLEPATH
#include <mach-o/dyld.h>
#elif VELKARO_HAVE_KERN_PROC_PATHNAME
#include <sys/sysctl.h>
#include <sys/types.h>
#endif

namespace velkaro::platform {

namespace {

// `path` with every symbolic link resolved; empty when it does not exist.
std::string resolved(const std::string& path) {
    const std::unique_ptr<char, decltype(&::free)> real(::realpath(path.c_str(), nullptr), ::free);
    return real ? std::string(real.get()) : std::string{};
}

bool isExecutableFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

// The program's file as the system tells it; empty where it cannot.
std::string pathFromSystem() {
#if VELKARO_HAVE_PROC_EXE
    std::string self(PATH_MAX, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", self.data(), self.size());
    self.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return self;
#elif VELKARO_HAVE_NSGETEXECUTABLEPATH
    std::uint32_t size = 0;
    ::_NSGetExecutablePath(nullptr, &size);
    std::string self(size, '\0');
    if (::_NSGetExecutablePath(self.data(), &size) != 0) return {};
    self.resize(std::string_view(self.c_str()).size());
    return resolved(self);
#elif VELKARO_HAVE_KERN_PROC_PATHNAME
    int name[] = {CTL_KERN, KERN_PROC, KERN_PROC_PATHNAME, -1};
    std::string self(PATH_MAX, '\0');
    std::size_t size = self.size();
    if (::sysctl(name, 4, self.data(), &size, nullptr, 0) != 0) return {};
    self.resize(std::string_view(self.c_str()).size());
    return self;
#else
    return {};
#endif
}

// The portable form: argv[0] as the shell found the program, a path when it
// holds a '/', else a name looked up in PATH as the shell does.
std::string pathFromArgv0(const char* argv0) {
    if (argv0 == nullptr || *argv0 == '\0') return {};
    const std::string_view name(argv0);
    if (name.find('/') != std::string_view::npos) return resolved(std::string(name));
    const char* path = std::getenv("PATH");
    std::string_view dirs = path != nullptr ? path : "/usr/bin:/bin";
    for (;;) {
        const std::size_t colon = dirs.find(':');
        std::string dir(dirs.substr(0, colon));
        if (dir.empty()) dir = ".";  // an empty entry is the current directory
        const std::string candidate = dir + "/" + std::string(name);
        if (isExecutableFile(candidate)) return resolved(candidate);
        if (colon == std::string_view::npos) return {};
        dirs.remove_prefix(colon + 1);
    }
}

}  // namespace

std::string programDirectory(const char* argv0) {
    std::string self = pathFromSystem();
    if (self.empty()) self = pathFromArgv0(argv0);
    const std::size_t slash = self.rfind('/');
    return slash == std::string::npos ? std::string{} : self.substr(0, slash + 1);
}

}  // namespace velkaro::platform
