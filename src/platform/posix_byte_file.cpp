/*
 * Reads and writes an existing regular file at given offsets through one descriptor.
 * openPosixByteFile does the checks that need the system, then hands the descriptor, the size
 * found at opening and the access mode to a PosixByteFile, which closes the descriptor when
 * destroyed. Reads and writes are checked against that first size and carry their own offsets, so
 * they share no file position and may come in any order.
 */
#include "platform/posix_byte_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/memory_byte_file.hpp"
#include "platform/posix_sync.hpp"
#include "platform/system_error_text.hpp"

namespace velkaro::platform {

namespace {

class PosixByteFile final : public ByteFile {
public:
    PosixByteFile(int fd, std::string path, std::uint64_t size, bool writable)
        : fd_(fd), path_(std::move(path)), size_(size), writable_(writable) {}
    ~PosixByteFile() override { ::close(fd_); }
    PosixByteFile(const PosixByteFile&) = delete;
    // Copying is ruled out because two objects would close the same descriptor.
    PosixByteFile& operator=(const PosixByteFile&) = delete;

    std::uint64_t size() const override { return size_; }

    // Fills the whole of `out` or fails; pread may return fewer bytes than asked, so the loop goes
    // on from `done`. After a failure the front of `out` may already hold new bytes.
    Status read(std::uint64_t offset, std::span<std::uint8_t> out) override {
        if (Status range = checkFileRange("read", offset, out.size(), size_); !range) {
            return Status::failure("Cannot read " + path_ + ": " + range.message);
        }
        std::size_t done = 0;
        while (done < out.size()) {
            ssize_t got = ::pread(fd_, out.data() + done, out.size() - done,
                                  static_cast<off_t>(offset + done));
            if (got < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return Status::failure(failedBecause("Cannot read " + path_, errno));
            }
            // Another program can shorten the file after its size was taken. Without this case the
            // loop would never end, since pread keeps returning 0 past the end.
            if (got == 0) {
                return Status::failure("Cannot read " + path_ + ": the file ended at " +
                                       std::to_string(offset + done) + " while it was open");
            }
            done += static_cast<std::size_t>(got);
        }
        return Status::success();
    }

    // Loops over short writes as read() does. A failure part way leaves the bytes before it
    // written, so the file may hold a mix of old and new data.
    Status write(std::uint64_t offset, std::span<const std::uint8_t> data) override {
        if (!writable_) {
            return Status::failure("Cannot write " + path_ + ": it is open for reading only");
        }
        if (Status range = checkFileRange("write", offset, data.size(), size_); !range) {
            return Status::failure("Cannot write " + path_ + ": " + range.message);
        }
        std::size_t done = 0;
        while (done < data.size()) {
            ssize_t put = ::pwrite(fd_, data.data() + done, data.size() - done,
                                   static_cast<off_t>(offset + done));
            if (put < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return Status::failure(failedBecause("Cannot write " + path_, errno));
            }
            done += static_cast<std::size_t>(put);
        }
        return Status::success();
    }

    // A successful write may still be only in the system's cache; this is the step that reports
    // whether the data was passed on to the disk.
    Status flush() override {
        if (const int error = flushToDisk(fd_); error != 0)
            return Status::failure(failedBecause("Cannot save " + path_ + " to disk", error));
        return Status::success();
    }

private:
    int fd_;
    std::string path_;
    // Set once at opening and not refreshed, even if the file changes its length.
    std::uint64_t size_;
    bool writable_;
};

}  // namespace

std::unique_ptr<ByteFile> openPosixByteFile(const std::string& path, OpenMode mode, Status* why) {
    bool writable = mode == OpenMode::ReadWrite;
    int fd = -1;
    // O_NONBLOCK keeps a FIFO from hanging the open; regular files ignore it.
    do {
        fd = ::open(path.c_str(), (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (why) *why = Status::failure(failedBecause("Cannot open " + path, errno));
        return nullptr;
    }
    struct stat info {};
    // Asking the descriptor rather than the path makes sure that the file examined is the one
    // opened, even if the name has since been given to another.
    if (::fstat(fd, &info) != 0) {
        // Saved first because close may overwrite errno.
        int error = errno;
        ::close(fd);
        if (why) *why = Status::failure(failedBecause("Cannot open " + path, error));
        return nullptr;
    }
    // A directory can be opened for reading, and a FIFO opens thanks to O_NONBLOCK, so both have
    // to be turned away here.
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        if (why) *why = Status::failure("Cannot open " + path + ": it is not a regular file");
        return nullptr;
    }
    if (why) *why = Status::success();
    return std::make_unique<PosixByteFile>(fd, path, static_cast<std::uint64_t>(info.st_size),
                                           writable);
}

}  // namespace velkaro::platform
