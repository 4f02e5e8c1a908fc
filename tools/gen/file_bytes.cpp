/*
 * Writes a byte buffer to a file with POSIX calls, either replacing an existing file or refusing
 * to touch it, and returns failures as a Status with a message.
 */
#include "file_bytes.hpp"

#include <fcntl.h>
#include <unistd.h>

#include "platform/system_error_text.hpp"

namespace velkaro::gen {

platform::Status writeFileBytes(const std::string& path, std::span<const std::uint8_t> bytes,
                                IfExists ifExists) {
    using platform::Status;
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (ifExists == IfExists::Keep ? O_EXCL : O_TRUNC);
    int fd = ::open(path.c_str(), flags, 0644);
    if (fd < 0) {
        if (errno == EEXIST) {
            return Status::failure(path + " already exists; left as it is");
        }
        return Status::failure(platform::failedBecause("Cannot create " + path, errno));
    }
    std::size_t done = 0;
    // write may take fewer bytes than asked, so the rest is sent from done onwards. An empty
    // buffer skips the loop and gives an empty file.
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            // Saved first, because close can change errno.
            int error = errno;
            ::close(fd);
            return Status::failure(platform::failedBecause("Cannot write " + path, error));
        }
        done += static_cast<std::size_t>(n);
    }
    // A write error may show up as late as close.
    if (::close(fd) != 0) {
        return Status::failure(platform::failedBecause("Cannot write " + path, errno));
    }
    return Status::success();
}

}  // namespace velkaro::gen
