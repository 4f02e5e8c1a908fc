/*
 * Makes a fresh temporary directory holding one generated overlay file, and removes it with its
 * contents on destruction. The constructor fills bytes_ before it calls writeOverlay(), which can
 * write the same bytes again under another name. scratch() shares one instance, made at its first
 * call.
 */
#include "scratch.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "overlay_gen.hpp"
#include "ovl/game_version.hpp"

namespace velkaro::bench {

Scratch::Scratch() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/velkaro-bench.XXXXXX";
    // mkdtemp() replaces the X's in place, so pattern then holds the real name.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make " + pattern);
    dir_ = pattern;
    bytes_ = gen::makeOverlay(gen::defaultOverlaySpec(*ovl::findGameVersion("1.2"), 1));
    writeOverlay(kOverlay);
}

Scratch::~Scratch() {
    std::error_code ignored;
    // With an error_code a failed removal does not throw out of the destructor.
    std::filesystem::remove_all(dir_, ignored);
}

void Scratch::writeOverlay(const std::string& name) const {
    const std::string p = path(name);
    const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 ||
        ::write(fd, bytes_.data(), bytes_.size()) != static_cast<ssize_t>(bytes_.size()) ||
        ::fsync(fd) != 0 || ::close(fd) != 0)
        throw std::runtime_error("cannot write " + p);
}

Scratch& scratch() {
    static Scratch s;
    return s;
}

}  // namespace velkaro::bench
