/*
 * Builds a new file that has no final name until link() gives it one, and names it without
 * replacing anything. createPosixNewFile opens an unnamed descriptor or falls back to a named
 * temporary, and PosixNewFile owns what it got; an empty temporary_ tells the two kinds apart in
 * link() and in the destructor. Writing, attributes and flush() come before link(), since the name
 * makes the content visible to others. renameNoReplace does the naming for temporaries, and
 * posixIdentity gives the kind of record setAttributes takes.
 */
#include "platform/posix_new_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/named_temporary.hpp"
#include "platform/system_error_text.hpp"

namespace velkaro::platform {

namespace {

Status fail(const std::string& doing, int error) {
    return Status::failure(failedBecause(doing, error), error);
}

class PosixNewFile final : public NewFile {
public:
    PosixNewFile(int fd, std::string directory, std::string temporary)
        : fd_(fd), directory_(std::move(directory)), temporary_(std::move(temporary)) {}
    // An unnamed file vanishes with its last descriptor, so closing is enough. A named temporary
    // has to be unlinked, unless link() has already moved it away from that path.
    ~PosixNewFile() override {
        ::close(fd_);
        if (!linked_ && !temporary_.empty()) ::unlink(temporary_.c_str());
    }
    PosixNewFile(const PosixNewFile&) = delete;
    PosixNewFile& operator=(const PosixNewFile&) = delete;

    Status write(std::span<const std::uint8_t> data) override {
        std::size_t done = 0;
        // write() may take less than asked: of 100 bytes with 60 taken, the next round starts at
        // 60 with 40 left. Empty data succeeds without a call.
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

    // The owner comes before the mode: a chown can clear the set-user-ID and set-group-ID bits, so
    // fchmod has to run last for them to stay as in `like`.
    Status setAttributes(const FileIdentity& like, bool keepOwner) override {
        if (keepOwner) {
            struct stat info {};
            if (::fstat(fd_, &info) != 0) return fail("Cannot look at a new file", errno);
            if ((info.st_uid != like.owner || info.st_gid != like.group) &&
                ::fchown(fd_, like.owner, like.group) != 0)
                return fail("Cannot give a new file its owner and group", errno);
        }
        // The 0600 of the open was only a start. fchmod is not subject to the umask, so all twelve
        // bits arrive as given, for example 04755.
        if (::fchmod(fd_, like.mode & 07777) != 0)
            return fail("Cannot give a new file its permissions", errno);
        return Status::success();
    }

    // Writes through the descriptor, so the new file needs no name yet. The list and each value
    // are asked for twice, first with size 0 for the length, then for the bytes; ERANGE on the
    // second call means the data grew in between, and both calls are made again.
    Status copyExtendedAttributes(const std::string& from) override {
        const std::string doing = "Cannot give a new file the extended attributes of " + from;
        std::vector<char> names;
        for (;;) {
            const ssize_t n = ::listxattr(from.c_str(), nullptr, 0);
            if (n < 0) {
                // A file system without them: there is nothing to keep.
                if (errno == ENOTSUP) return Status::success();
                return fail(doing, errno);
            }
            names.resize(static_cast<std::size_t>(n));
            const ssize_t got = ::listxattr(from.c_str(), names.data(), names.size());
            if (got >= 0) {
                names.resize(static_cast<std::size_t>(got));
                break;
            }
            if (errno != ERANGE) return fail(doing, errno);
        }
        std::vector<char> value;
        // The names lie one after another, each ended by a zero byte: "user.a" and "user.bc" take
        // 7 + 8 = 15 bytes and start at 0 and 7.
        for (std::size_t at = 0; at < names.size(); at += std::strlen(names.data() + at) + 1) {
            const char* name = names.data() + at;
            ssize_t n = 0;
            for (;;) {
                n = ::getxattr(from.c_str(), name, nullptr, 0);
                if (n >= 0) {
                    value.resize(static_cast<std::size_t>(n));
                    n = ::getxattr(from.c_str(), name, value.data(), value.size());
                }
                if (n >= 0 || errno != ERANGE) break;
            }
            if (n < 0) {
                if (errno == ENODATA) continue;  // removed meanwhile
                return fail(doing + " (" + name + ")", errno);
            }
            // Flags 0 create the attribute or replace one the new file already has. The first
            // failure ends the copy; attributes set before it stay.
            if (::fsetxattr(fd_, name, value.data(), static_cast<std::size_t>(n), 0) != 0)
                return fail(doing + " (" + name + ")", errno);
        }
        return Status::success();
    }

    // fsync covers the file's data and metadata, not the directory entry that link() makes; that
    // needs a sync of the directory.
    Status flush() override {
        while (::fsync(fd_) != 0)
            if (errno != EINTR)
                return fail("Cannot save a new file in " + directory_ + " to disk", errno);
        return Status::success();
    }

    // Succeeds once. A failed attempt leaves linked_ false, so the destructor still removes a
    // named temporary.
    Status link(const std::string& name) override {
        const std::string target = joinPath(directory_, name);
        if (linked_) return Status::failure("Cannot name " + target + ": it has a name already");
        if (!temporary_.empty()) {
            Status st = renameNoReplace(temporary_, target);
            if (st) linked_ = true;
            return st;
        }
        // For descriptor 7 this is /proc/self/fd/7, a symbolic link to the open file.
        // AT_SYMLINK_FOLLOW makes linkat name the file behind it instead of the link.
        const std::string self = "/proc/self/fd/" + std::to_string(fd_);
        int r = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW);
        if (r != 0 && errno == ENOENT)  // no /proc: needs CAP_DAC_READ_SEARCH
            r = ::linkat(fd_, "", AT_FDCWD, target.c_str(), AT_EMPTY_PATH);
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
    // Reached when an unnamed file is not allowed, or when the open failed in a way that points to
    // missing O_TMPFILE support, such as EISDIR from a kernel that does not know the flag.
    Status made;
    std::optional<NamedTemporary> temporary = createNamedTemporary(directory, forName, &made);
    if (!temporary) return failed(std::move(made));
    if (why) *why = Status::success();
    return std::make_unique<PosixNewFile>(temporary->fd, directory, std::move(temporary->path));
}

// Tries three ways in order: renameat2 in one step, link then unlink, check then rename. The next
// way is taken only after an error that says the current one is unsupported; other errors are
// returned at once.
Status renameNoReplace(const std::string& from, const std::string& to) {
    const std::string doing = "Cannot rename " + from + " to " + to;
    const Status exists = Status::failure(doing + ": a file of that name already exists", EEXIST);
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return Status::success();
    if (errno == EEXIST) return exists;
    if (errno != EINVAL && errno != ENOSYS) return fail(doing, errno);
    // The file system cannot rename without replacing: a hard link can,
    // since link() never replaces its target.
    if (::link(from.c_str(), to.c_str()) == 0) {
        // For a moment the file has both names. If the old one cannot be removed, the new one is
        // taken back, and errno is saved first because that second unlink may overwrite it.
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
    // lstat also finds a symbolic link whose target is missing; stat would report ENOENT and let
    // the rename replace that link.
    if (::lstat(to.c_str(), &info) == 0) return exists;
    // A check that fails otherwise than by finding nothing tells nothing.
    if (errno != ENOENT) return fail(doing, errno);
    if (::rename(from.c_str(), to.c_str()) != 0) return fail(doing, errno);
    return Status::success();
}

std::optional<FileIdentity> posixIdentity(const std::string& path, Status* why) {
    struct statx info {};
    if (::statx(AT_FDCWD, path.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &info) != 0) {
        if (why) *why = fail("Cannot look at " + path, errno);
        return std::nullopt;
    }
    // Whether the name itself is a link: a check that fails refuses, since
    // a link taken for the file would be replaced by a copy of it.
    struct stat own {};
    if (::lstat(path.c_str(), &own) != 0) {
        if (why) *why = fail("Cannot look at " + path, errno);
        return std::nullopt;
    }
    // One count of nanoseconds: 2 s and 5 ns give 2000000005.
    auto ns = [](const struct statx_timestamp& t) {
        return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
    };
    FileIdentity id;
    id.device = static_cast<std::uint64_t>(::makedev(info.stx_dev_major, info.stx_dev_minor));
    id.inode = info.stx_ino;
    id.size = info.stx_size;
    id.modifiedNs = ns(info.stx_mtime);
    id.mode = static_cast<std::uint32_t>(info.stx_mode & 07777);
    id.owner = info.stx_uid;
    id.group = info.stx_gid;
    id.links = info.stx_nlink;
    id.symlink = S_ISLNK(own.st_mode);
    // STATX_BTIME is absent from stx_mask where the file system has no birth time to give; 0 then
    // stands for unknown.
    id.bornNs = (info.stx_mask & STATX_BTIME) != 0 ? ns(info.stx_btime) : 0;
    if (why) *why = Status::success();
    return id;
}

}  // namespace velkaro::platform
