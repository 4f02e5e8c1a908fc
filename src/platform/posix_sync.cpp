#include "platform/posix_sync.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform_config.hpp"

namespace velkaro::platform {

int flushToDisk(int fd) {
#if VELKARO_HAVE_F_FULLFSYNC
    for (;;) {
        if (::fcntl(fd, F_FULLFSYNC) == 0) return 0;
        if (errno == EINTR) continue;
        // Network and some other file systems have only fsync.
        if (errno != ENOTSUP && errno != EINVAL && errno != ENOTTY) return errno;
        break;
    }
#endif
    while (::fsync(fd) != 0)
        if (errno != EINTR) return errno;
    return 0;
}

}  // namespace velkaro::platform
