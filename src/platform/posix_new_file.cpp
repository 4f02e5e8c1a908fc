#include "platform/posix_new_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>

#include "platform/named_temporary.hpp"
#include "platform/posix_sync.hpp"
#include "platform/system_error_text.hpp"
#include "platform_config.hpp"

namespace velkaro::platform {

namespace {

Status fail(const std::string& doing, int error) {
    return Status::failure(failedBecause(doing, error), error);
}

class PosixNewFile final : public NewFile {
public:
    PosixNewFile(int fd, std::string directory, std::string temporary)
        : fd_(fd), directory_(std::move(directory)), temporary_(std::move(temporary)) {}
    ~PosixNewFile() override {
        ::close(fd_);
        if (!linked_ && !temporary_.empty()) ::unlink(temporary_.c_str());
    }
    PosixNewFile(const PosixNewFile&) = delete;
    PosixNewFile& operator=(const PosixNewFile&) = delete;

    Status write(std::span<const std::uint8_t> data) override {
        std::size_t done = 0;
        while (done < data.size()) {
            const ssize_t n = ::write(fd_, data.data() + done, data.size() - done);
            if (n < 0) {
                if (errno == EINTR) continue;
                return fail("Cannot write a new file in " + directory_, errno);
            }
            done += static_cast<std::size_t>(n);
        }
        return Status::success();
    }

    Status setAttributes(const FileIdentity& like, bool keepOwner) override {
        if (keepOwner) {
            struct stat info {};
            if (::fstat(fd_, &info) != 0) return fail("Cannot look at a new file", errno);
            if ((info.st_uid != like.owner || info.st_gid != like.group) &&
                ::fchown(fd_, like.owner, like.group) != 0)
                return fail("Cannot give a new file its owner and group", errno);
        }
        if (::fchmod(fd_, like.mode & 07777) != 0)
            return fail("Cannot give a new file its permissions", errno);
        return Status::success();
    }

    Status flush() override {
        if (const int error = flushToDisk(fd_); error != 0)
            return fail("Cannot save a new file in " + directory_ + " to disk", error);
        return Status::success();
    }

    Status link(const std::string& name) override {
        const std::string target = joinPath(directory_, name);
        if (linked_) return Status::failure("Cannot name " + target + ": it has a name already");
        if (!temporary_.empty()) {
            Status st = renameNoReplace(temporary_, target);
            if (st) linked_ = true;
            return st;
        }
        const int r = linkUnnamed(target);
        if (r != 0) {
            if (errno == EEXIST)
                return Status::failure(
                    "Cannot name " + target + ": a file of that name already exists", EEXIST);
            return fail("Cannot name " + target, errno);
        }
        linked_ = true;
        return Status::success();
    }

private:
    // Gives the unnamed file its first name; like link(), never replaces one.
    int linkUnnamed(const std::string& target) {
#if VELKARO_HAVE_O_TMPFILE
        const std::string self = "/proc/self/fd/" + std::to_string(fd_);
        int r = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW);
#if VELKARO_HAVE_AT_EMPTY_PATH
        if (r != 0 && errno == ENOENT)  // no /proc: needs CAP_DAC_READ_SEARCH
            r = ::linkat(fd_, "", AT_FDCWD, target.c_str(), AT_EMPTY_PATH);
#endif
        return r;
#else
        (void)target;
        errno = ENOTSUP;  // every new file has a temporary name here
        return -1;
#endif
    }

    int fd_;
    std::string directory_;
    std::string temporary_;  // empty: unnamed
    bool linked_ = false;
};

}  // namespace

std::unique_ptr<NewFile> createPosixNewFile(const std::string& directory,
                                            const std::string& forName, bool allowUnnamed,
                                            Status* why) {
    auto failed = [&](Status st) -> std::unique_ptr<NewFile> {
        if (why) *why = std::move(st);
        return nullptr;
    };
    // Without O_TMPFILE the named temporary below is the only form: the file
    // has a name while it is written, which a load of its target removes
    // should the process die before renaming it.
#if VELKARO_HAVE_O_TMPFILE
    if (allowUnnamed) {
        int fd = -1;
        do {
            fd = ::open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        } while (fd < 0 && errno == EINTR);
        if (fd >= 0) {
            if (why) *why = Status::success();
            return std::make_unique<PosixNewFile>(fd, directory, std::string{});
        }
        // Other errors (no permission, no such directory) hold for a name as well.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return failed(fail("Cannot create a new file in " + directory, errno));
    }
#else
    (void)allowUnnamed;
#endif
    Status made;
    std::optional<NamedTemporary> temporary = createNamedTemporary(directory, forName, &made);
    if (!temporary) return failed(std::move(made));
    if (why) *why = Status::success();
    return std::make_unique<PosixNewFile>(temporary->fd, directory, std::move(temporary->path));
}

Status renameNoReplace(const std::string& from, const std::string& to) {
    const std::string doing = "Cannot rename " + from + " to " + to;
    const Status exists = Status::failure(doing + ": a file of that name already exists", EEXIST);
#if VELKARO_HAVE_RENAMEAT2
    // One atomic step: `to` appears with the contents, `from` goes.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return Status::success();
    if (errno == EEXIST) return exists;
    if (errno != EINVAL && errno != ENOSYS) return fail(doing, errno);
#endif
    // The system or the file system cannot rename without replacing: a hard
    // link can, since link() never replaces its target. It never replaces a
    // file either, but takes two steps: a crash between them leaves both
    // names, `from` being a temporary that the next load removes.
    if (::link(from.c_str(), to.c_str()) == 0) {
        if (::unlink(from.c_str()) != 0) {
            const int error = errno;
            ::unlink(to.c_str());
            return fail(doing, error);
        }
        return Status::success();
    }
    if (errno == EEXIST) return exists;
    if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOTSUP) return fail(doing, errno);
    // No hard links either (FAT): check, then rename. Only another program
    // creating `to` in between could be replaced.
    struct stat info {};
    if (::lstat(to.c_str(), &info) == 0) return exists;
    if (::rename(from.c_str(), to.c_str()) != 0) return fail(doing, errno);
    return Status::success();
}

std::optional<FileIdentity> posixIdentity(const std::string& path, Status* why) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (why) *why = fail("Cannot look at " + path, errno);
        return std::nullopt;
    }
    struct stat own {};
    FileIdentity id;
    id.device = static_cast<std::uint64_t>(info.st_dev);
    id.inode = static_cast<std::uint64_t>(info.st_ino);
    id.size = static_cast<std::uint64_t>(info.st_size);
#if VELKARO_HAVE_ST_MTIM
    const timespec& modified = info.st_mtim;
#elif VELKARO_HAVE_ST_MTIMESPEC
    const timespec& modified = info.st_mtimespec;
#else
    const timespec modified{info.st_mtime, 0};  // whole seconds only
#endif
    id.modifiedNs = static_cast<std::int64_t>(modified.tv_sec) * 1000000000 + modified.tv_nsec;
    id.mode = static_cast<std::uint32_t>(info.st_mode & 07777);
    id.owner = info.st_uid;
    id.group = info.st_gid;
    id.links = static_cast<std::uint64_t>(info.st_nlink);
    id.symlink = ::lstat(path.c_str(), &own) == 0 && S_ISLNK(own.st_mode);
    if (why) *why = Status::success();
    return id;
}

}  // namespace velkaro::platform
