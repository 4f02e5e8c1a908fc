#include "platform/posix_new_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/named_temporary.hpp"
#include "platform/posix_sync.hpp"
#include "platform/system_error_text.hpp"
#include "platform_config.hpp"

#if VELKARO_HAVE_STATX
#include <sys/sysmacros.h>
#endif
#if VELKARO_HAVE_LINUX_XATTR || VELKARO_HAVE_DARWIN_XATTR
#include <sys/xattr.h>
#endif

namespace velkaro::platform {

namespace {

Status fail(const std::string& doing, int error) {
    return Status::failure(failedBecause(doing, error), error);
}

// Extended attributes through Linux's calls or macOS's (which take a
// position and options more); elsewhere there are none to keep.
#if VELKARO_HAVE_LINUX_XATTR || VELKARO_HAVE_DARWIN_XATTR
constexpr bool kExtendedAttributes = true;
#if VELKARO_HAVE_LINUX_XATTR
ssize_t listNames(const char* path, char* names, std::size_t size) {
    return ::listxattr(path, names, size);
}
ssize_t valueOf(const char* path, const char* name, void* value, std::size_t size) {
    return ::getxattr(path, name, value, size);
}
int setValue(int fd, const char* name, const void* value, std::size_t size) {
    return ::fsetxattr(fd, name, value, size, 0);
}
constexpr int kNoSuchAttribute = ENODATA;
#else
ssize_t listNames(const char* path, char* names, std::size_t size) {
    return ::listxattr(path, names, size, 0);
}
ssize_t valueOf(const char* path, const char* name, void* value, std::size_t size) {
    return ::getxattr(path, name, value, size, 0, 0);
}
int setValue(int fd, const char* name, const void* value, std::size_t size) {
    return ::fsetxattr(fd, name, value, size, 0, 0);
}
constexpr int kNoSuchAttribute = ENOATTR;
#endif
#else
constexpr bool kExtendedAttributes = false;
ssize_t listNames(const char*, char*, std::size_t) { return 0; }
ssize_t valueOf(const char*, const char*, void*, std::size_t) { return 0; }
int setValue(int, const char*, const void*, std::size_t) { return 0; }
constexpr int kNoSuchAttribute = ENOENT;
#endif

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

    Status copyExtendedAttributes(const std::string& from) override {
        if (!kExtendedAttributes) return Status::success();
        const std::string doing = "Cannot give a new file the extended attributes of " + from;
        std::vector<char> names;
        for (;;) {
            const ssize_t n = listNames(from.c_str(), nullptr, 0);
            if (n < 0) {
                // A file system without them: there is nothing to keep.
                if (errno == ENOTSUP) return Status::success();
                return fail(doing, errno);
            }
            names.resize(static_cast<std::size_t>(n));
            const ssize_t got = listNames(from.c_str(), names.data(), names.size());
            if (got >= 0) {
                names.resize(static_cast<std::size_t>(got));
                break;
            }
            if (errno != ERANGE) return fail(doing, errno);
        }
        std::vector<char> value;
        for (std::size_t at = 0; at < names.size(); at += std::strlen(names.data() + at) + 1) {
            const char* name = names.data() + at;
            ssize_t n = 0;
            for (;;) {
                n = valueOf(from.c_str(), name, nullptr, 0);
                if (n >= 0) {
                    value.resize(static_cast<std::size_t>(n));
                    n = valueOf(from.c_str(), name, value.data(), value.size());
                }
                if (n >= 0 || errno != ERANGE) break;
            }
            if (n < 0) {
                if (errno == kNoSuchAttribute) continue;  // removed meanwhile
                return fail(doing + " (" + name + ")", errno);
            }
            if (setValue(fd_, name, value.data(), static_cast<std::size_t>(n)) != 0)
                return fail(doing + " (" + name + ")", errno);
        }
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
    // A check that fails otherwise than by finding nothing tells nothing.
    if (errno != ENOENT) return fail(doing, errno);
    if (::rename(from.c_str(), to.c_str()) != 0) return fail(doing, errno);
    return Status::success();
}

std::optional<FileIdentity> posixIdentity(const std::string& path, Status* why) {
    auto ns = [](auto sec, auto nsec) {
        return static_cast<std::int64_t>(sec) * 1000000000 + static_cast<std::int64_t>(nsec);
    };
    FileIdentity id;
#if VELKARO_HAVE_STATX
    struct statx info {};
    if (::statx(AT_FDCWD, path.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &info) != 0) {
        if (why) *why = fail("Cannot look at " + path, errno);
        return std::nullopt;
    }
    id.device = static_cast<std::uint64_t>(::makedev(info.stx_dev_major, info.stx_dev_minor));
    id.inode = info.stx_ino;
    id.size = info.stx_size;
    id.modifiedNs = ns(info.stx_mtime.tv_sec, info.stx_mtime.tv_nsec);
    id.mode = static_cast<std::uint32_t>(info.stx_mode & 07777);
    id.owner = info.stx_uid;
    id.group = info.stx_gid;
    id.links = info.stx_nlink;
    if ((info.stx_mask & STATX_BTIME) != 0)
        id.bornNs = ns(info.stx_btime.tv_sec, info.stx_btime.tv_nsec);
#else
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (why) *why = fail("Cannot look at " + path, errno);
        return std::nullopt;
    }
    id.device = static_cast<std::uint64_t>(info.st_dev);
    id.inode = static_cast<std::uint64_t>(info.st_ino);
    id.size = static_cast<std::uint64_t>(info.st_size);
#if VELKARO_HAVE_ST_MTIM
    id.modifiedNs = ns(info.st_mtim.tv_sec, info.st_mtim.tv_nsec);
#elif VELKARO_HAVE_ST_MTIMESPEC
    id.modifiedNs = ns(info.st_mtimespec.tv_sec, info.st_mtimespec.tv_nsec);
#else
    id.modifiedNs = ns(info.st_mtime, 0);  // whole seconds only
#endif
    id.mode = static_cast<std::uint32_t>(info.st_mode & 07777);
    id.owner = info.st_uid;
    id.group = info.st_gid;
    id.links = static_cast<std::uint64_t>(info.st_nlink);
#if VELKARO_HAVE_ST_BIRTHTIMESPEC
    id.bornNs = ns(info.st_birthtimespec.tv_sec, info.st_birthtimespec.tv_nsec);
#elif VELKARO_HAVE_ST_BIRTHTIM
    id.bornNs = ns(info.st_birthtim.tv_sec, info.st_birthtim.tv_nsec);
#endif  // else 0: not known
#endif
    // Whether the name itself is a link: a check that fails refuses, since
    // a link taken for the file would be replaced by a copy of it.
    struct stat own {};
    if (::lstat(path.c_str(), &own) != 0) {
        if (why) *why = fail("Cannot look at " + path, errno);
        return std::nullopt;
    }
    id.symlink = S_ISLNK(own.st_mode);
    if (why) *why = Status::success();
    return id;
}

}  // namespace velkaro::platform
