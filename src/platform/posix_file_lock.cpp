#include "platform/posix_file_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <span>
#include <thread>

#include "platform/system_error_text.hpp"

namespace velkaro::platform {

namespace {

class PosixFileLock final : public FileLock {
public:
    explicit PosixFileLock(int fd) : fd_(fd) {}
    ~PosixFileLock() override {
        if (fd_ >= 0) ::close(fd_);  // closing releases the lock
    }
    PosixFileLock(const PosixFileLock&) = delete;
    PosixFileLock& operator=(const PosixFileLock&) = delete;

private:
    int fd_;
};

// The descriptor is of the file `path` names now: a writer that renamed a new
// file over it while this one waited leaves a lock on the file replaced.
bool stillNamed(int fd, const std::string& path) {
    struct stat held {
    }, named{};
    return ::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

}  // namespace

std::unique_ptr<FileLock> lockPosixFile(const std::string& path, LockKind kind, Status* why) {
    auto failed = [&](Status st) -> std::unique_ptr<FileLock> {
        if (why) *why = std::move(st);
        return nullptr;
    };
    const auto deadline = std::chrono::steady_clock::now() + kLongestLockWait;
    for (;;) {
        // Open for writing where it may be: NFS takes an exclusive lock on
        // no other descriptor. A shared one needs reading only.
        int fd = -1;
        static constexpr int kWriting[] = {O_RDWR, O_RDONLY};
        static constexpr int kReading[] = {O_RDONLY};
        const bool write = kind == LockKind::Write;
        for (const int access :
             write ? std::span<const int>(kWriting) : std::span<const int>(kReading)) {
            do {
                fd = ::open(path.c_str(), access | O_CLOEXEC | O_NONBLOCK);
            } while (fd < 0 && errno == EINTR);
            if (fd >= 0 || (errno != EACCES && errno != EROFS && errno != EPERM)) break;
        }
        if (fd < 0) {
            const int error = errno;
            return failed(Status::failure(failedBecause("Cannot open " + path, error), error));
        }
        int r = 0;
        do {
            r = ::flock(fd, (write ? LOCK_EX : LOCK_SH) | LOCK_NB);
        } while (r != 0 && errno == EINTR);
        const int error = r == 0 ? 0 : errno;
        if (r == 0 && stillNamed(fd, path)) {
            if (why) *why = Status::success();
            return std::make_unique<PosixFileLock>(fd);
        }
        if (r != 0 && error != EWOULDBLOCK) {
            // No locks on this file system (ENOLCK, EINVAL): nothing to wait for.
            if (why) *why = Status::success();
            return std::make_unique<PosixFileLock>(fd);
        }
        ::close(fd);
        if (std::chrono::steady_clock::now() >= deadline)
            return failed(
                Status::failure(path + " is being written by another program", kFileBusy));
        std::this_thread::sleep_for(kLockPollEvery);
    }
}

}  // namespace velkaro::platform
