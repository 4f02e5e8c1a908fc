#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "platform/named_temporary.hpp"
#include "platform/system_error_text.hpp"

namespace velkaro::platform {

std::optional<NamedTemporary> createNamedTemporary(const std::string& directory,
                                                   const std::string& target, Status* why) {
    // Counted through the run: a temporary of this process that is still
    // there (its earlier attempt, or a process of the same id before) is
    // never opened again.
    static std::uint64_t counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        NamedTemporary made;
        made.path = joinPath(directory, namedTemporaryName(target, ++counter));
        do {
            made.fd = ::open(made.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        } while (made.fd < 0 && errno == EINTR);
        if (made.fd >= 0) {
            if (why) *why = Status::success();
            return made;
        }
        if (errno != EEXIST) {
            const int error = errno;
            if (why)
                *why = Status::failure(
                    failedBecause("Cannot create a new file in " + directory, error), error);
            return std::nullopt;
        }
    }
    if (why)
        *why = Status::failure(
            "Cannot create a new file in " + directory + ": no free temporary name", EEXIST);
    return std::nullopt;
}

}  // namespace velkaro::platform
