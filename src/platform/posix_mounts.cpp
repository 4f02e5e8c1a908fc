/*
 * Supplies the mounted file systems in one of three ways chosen at build time: the Linux mount
 * table, getmntinfo, or an empty list. A caller asks mayHaveChanged() first and calls read() when
 * it returns true; before the first read it always does.
 */
#include "platform/posix_mounts.hpp"

#include "platform_config.hpp"

#if VELKARO_HAVE_PROC_MOUNTS
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <string>
#elif VELKARO_HAVE_GETMNTINFO
#include <sys/mount.h>
#include <sys/param.h>
#include <sys/ucred.h>
#endif

namespace velkaro::platform {

#if VELKARO_HAVE_PROC_MOUNTS

namespace {

// The whole of a kernel table such as /proc/self/mounts, from its start.
std::string readWholeTable(int fd) {
    std::string text;
    std::array<char, 4096> buffer{};
    // The descriptor stays open between reads, so its position is still at the end of the last
    // one.
    if (::lseek(fd, 0, SEEK_SET) != 0) return text;
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return text;
        text.append(buffer.data(), static_cast<std::size_t>(n));
    }
}

}  // namespace

MountSource::~MountSource() {
    if (fd_ >= 0) ::close(fd_);
}

bool MountSource::mayHaveChanged() {
    if (fd_ < 0 || !read_) return true;
    // With a timeout of 0 poll returns at once. A result of 0 means no change; a failure of poll
    // itself counts as a change, which costs only another read.
    pollfd p{fd_, POLLPRI, 0};
    return ::poll(&p, 1, 0) != 0;
}

std::vector<MountEntry> MountSource::read() {
    if (fd_ < 0) fd_ = ::open("/proc/self/mounts", O_RDONLY | O_CLOEXEC);
    // If the open failed this stays false, so the next check returns true and the next read tries
    // again.
    read_ = fd_ >= 0;
    return fd_ >= 0 ? parseMountTable(readWholeTable(fd_)) : std::vector<MountEntry>{};
}

#elif VELKARO_HAVE_GETMNTINFO

MountSource::~MountSource() = default;

// The system's own copy, asked for each time: it says nothing of changes.
bool MountSource::mayHaveChanged() { return true; }

std::vector<MountEntry> MountSource::read() {
    std::vector<MountEntry> entries;
    struct statfs* list = nullptr;
    // The array belongs to the library and must not be freed; the strings are copied out below. On
    // failure n is 0 and the list stays empty.
    const int n = ::getmntinfo(&list, MNT_NOWAIT);
    for (int i = 0; i < n; ++i) entries.push_back({list[i].f_mntonname, list[i].f_fstypename});
    return entries;
}

#else

MountSource::~MountSource() = default;

// With no table to ask, the empty result of the first read holds for good.
bool MountSource::mayHaveChanged() { return !read_; }

std::vector<MountEntry> MountSource::read() {
    read_ = true;
    return {};
}

#endif

}  // namespace velkaro::platform
