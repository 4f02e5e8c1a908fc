#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>

#include "platform/file_system.hpp"
#include "platform/mount_table.hpp"
#include "platform/posix_byte_file.hpp"
#include "platform/system_error_text.hpp"

namespace velkaro::platform {

namespace {

bool sameIgnoringAsciiCase(const std::string& a, const std::string& b) {
    auto lower = [](char c) {
        return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

bool isRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool isDirectoryPath(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

Status closeFd(int fd) {
    // Linux releases the descriptor even when close reports an error; never retry.
    if (::close(fd) != 0 && errno != EINTR) {
        return Status::failure(errnoText(errno));
    }
    return Status::success();
}

Status readSome(int fd, std::span<std::uint8_t> buffer, std::size_t& got) {
    for (;;) {
        ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n >= 0) {
            got = static_cast<std::size_t>(n);
            return Status::success();
        }
        if (errno != EINTR) {
            return Status::failure(errnoText(errno));
        }
    }
}

Status writeAll(int fd, std::span<const std::uint8_t> data) {
    std::size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return Status::failure(errnoText(errno));
        }
        done += static_cast<std::size_t>(n);
    }
    return Status::success();
}

Status syncFd(int fd) {
    while (::fsync(fd) != 0) {
        if (errno != EINTR) {
            return Status::failure(errnoText(errno));
        }
    }
    return Status::success();
}

// The whole of a kernel table such as /proc/self/mounts, from its start.
std::string readWholeTable(int fd) {
    std::string text;
    std::array<char, 4096> buffer{};
    if (::lseek(fd, 0, SEEK_SET) != 0) return text;
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return text;
        text.append(buffer.data(), static_cast<std::size_t>(n));
    }
}

// An absolute path without ".", ".." and empty components.
std::string normalAbsolutePath(const std::string& path) {
    std::vector<std::string_view> parts;
    std::string_view rest(path);
    while (!rest.empty()) {
        const std::size_t slash = std::min(rest.find('/'), rest.size());
        const std::string_view part = rest.substr(0, slash);
        rest.remove_prefix(std::min(slash + 1, rest.size()));
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    std::string out;
    for (std::string_view part : parts) {
        out += '/';
        out += part;
    }
    return out.empty() ? "/" : out;
}

// Distinct names for the temporary copies of one run, hard to guess across runs.
std::string freshTemporaryName() {
    static std::uint64_t state =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        (static_cast<std::uint64_t>(::getpid()) << 32);
    static constexpr std::string_view kAlphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    state += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    std::string name = ".velkaro-";
    for (int i = 0; i < 6; ++i) {
        name += kAlphabet[z % kAlphabet.size()];
        z /= kAlphabet.size();
    }
    return name + ".tmp";
}

class PosixFileSystem final : public FileSystem {
public:
    std::string currentDirectory() const override {
        std::vector<char> buffer(256);
        while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
            if (errno != ERANGE) {
                return ".";
            }
            buffer.resize(buffer.size() * 2);
        }
        return buffer.data();
    }

    Status setCurrentDirectory(const std::string& path) override {
        if (::chdir(path.c_str()) != 0) {
            return Status::failure(failedBecause("Cannot change to directory " + path, errno));
        }
        return Status::success();
    }

    // Read again only when the kernel reports a change of the mount table
    // (POLLPRI on it while open): the file lists ask for the drives often.
    std::vector<std::string> drives() const override {
        if (mounts_ < 0) mounts_ = ::open("/proc/self/mounts", O_RDONLY | O_CLOEXEC);
        if (drivesKnown_) {
            pollfd p{mounts_, POLLPRI, 0};
            if (::poll(&p, 1, 0) == 0) return drives_;
        }
        const std::string text = mounts_ >= 0 ? readWholeTable(mounts_) : std::string{};
        std::vector<std::string> picked = pickDrives(parseMountTable(text));
        // A bind mount of a single file (as containers have for /etc/hosts) is no drive.
        std::erase_if(picked,
                      [](const std::string& at) { return at != "/" && !isDirectoryPath(at); });
        drives_ = picked;
        drivesKnown_ = mounts_ >= 0;
        return picked;
    }

    std::string driveOf(const std::string& path) const override {
        return longestDrivePrefix(drives(),
                                  normalAbsolutePath(path.empty() || path.front() != '/'
                                                         ? joinPath(currentDirectory(), path)
                                                         : path));
    }

    std::optional<std::vector<DirEntry>> list(const std::string& directory,
                                              Status* why) const override {
        DIR* dir = ::opendir(directory.c_str());
        if (dir == nullptr) {
            if (why)
                *why = Status::failure(failedBecause("Cannot read directory " + directory, errno));
            return std::nullopt;
        }
        std::vector<DirEntry> entries;
        for (;;) {
            errno = 0;
            const dirent* entry = ::readdir(dir);
            if (entry == nullptr) {
                break;
            }
            std::string name = entry->d_name;
            if (name == "." || name == "..") {
                continue;
            }
            bool isDir = entry->d_type == DT_DIR;
            if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
                struct stat info {};
                isDir =
                    ::fstatat(::dirfd(dir), entry->d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
            }
            entries.push_back({std::move(name), isDir});
        }
        int readError = errno;
        ::closedir(dir);
        if (readError != 0) {
            if (why)
                *why =
                    Status::failure(failedBecause("Cannot read directory " + directory, readError));
            return std::nullopt;
        }
        std::sort(entries.begin(), entries.end(),
                  [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
        if (why) *why = Status::success();
        return entries;
    }

    std::optional<std::string> findFile(const std::string& directory,
                                        const std::string& name) const override {
        if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") {
            return std::nullopt;
        }
        std::optional<std::vector<DirEntry>> entries = list(directory, nullptr);
        if (!entries) {
            return std::nullopt;
        }
        std::vector<std::string> matches;
        for (const DirEntry& entry : *entries) {
            if (!entry.isDirectory && sameIgnoringAsciiCase(entry.name, name) &&
                isRegularFile(joinPath(directory, entry.name))) {
                if (entry.name == name) {
                    return entry.name;
                }
                matches.push_back(entry.name);
            }
        }
        if (matches.size() == 1) {
            return matches.front();
        }
        return std::nullopt;
    }

    std::unique_ptr<ByteFile> open(const std::string& path, OpenMode mode, Status* why) override {
        return openPosixByteFile(path, mode, why);
    }

    std::optional<std::string> copyToTemporary(const std::string& source,
                                               const std::string& directory, Status* why) override {
        auto fail = [&](std::string message) -> std::optional<std::string> {
            if (why) *why = Status::failure(std::move(message));
            return std::nullopt;
        };
        int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (in < 0) {
            return fail(failedBecause("Cannot copy " + source, errno));
        }
        struct stat info {};
        if (::fstat(in, &info) != 0) {
            int error = errno;
            ::close(in);
            return fail(failedBecause("Cannot copy " + source, error));
        }
        if (!S_ISREG(info.st_mode)) {
            ::close(in);
            return fail("Cannot copy " + source + ": it is not a regular file");
        }

        std::string target;
        int out = -1;
        for (int attempt = 0; attempt < 100 && out < 0; ++attempt) {
            target = joinPath(directory, freshTemporaryName());
            out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (out < 0 && errno != EEXIST && errno != EINTR) {
                int error = errno;
                ::close(in);
                return fail(failedBecause("Cannot create a copy in " + directory, error));
            }
        }
        if (out < 0) {
            ::close(in);
            return fail("Cannot create a copy in " + directory + ": no free temporary name");
        }

        Status copied = copyContents(in, out, info);
        ::close(in);
        Status closed = closeFd(out);
        if (copied && !closed) {
            copied = closed;
        }
        if (!copied) {
            ::unlink(target.c_str());
            return fail("Cannot copy " + source + " to " + directory + ": " + copied.message);
        }
        if (why) *why = Status::success();
        return target;
    }

    Status renameNoReplace(const std::string& from, const std::string& to) override {
        std::string doing = "Cannot rename " + from + " to " + to;
        Status exists = Status::failure(doing + ": a file of that name already exists");
        if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
            return Status::success();
        }
        if (errno == EEXIST) {
            return exists;
        }
        if (errno != EINVAL && errno != ENOSYS) {
            return Status::failure(failedBecause(doing, errno));
        }
        // The file system cannot rename without replacing: a hard link can,
        // since link() never replaces its target.
        if (::link(from.c_str(), to.c_str()) == 0) {
            if (::unlink(from.c_str()) != 0) {
                int error = errno;
                ::unlink(to.c_str());
                return Status::failure(failedBecause(doing, error));
            }
            return Status::success();
        }
        if (errno == EEXIST) {
            return exists;
        }
        if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOTSUP) {
            return Status::failure(failedBecause(doing, errno));
        }
        // No hard links either (FAT): check, then rename. Only another program
        // creating `to` in between could be replaced.
        struct stat info {};
        if (::lstat(to.c_str(), &info) == 0) {
            return exists;
        }
        if (::rename(from.c_str(), to.c_str()) != 0) {
            return Status::failure(failedBecause(doing, errno));
        }
        return Status::success();
    }

    Status remove(const std::string& path) override {
        if (::unlink(path.c_str()) != 0) {
            return Status::failure(failedBecause("Cannot delete " + path, errno));
        }
        return Status::success();
    }

private:
    mutable int mounts_ = -1;
    mutable bool drivesKnown_ = false;
    mutable std::vector<std::string> drives_;

    static Status copyContents(int in, int out, const struct stat& info) {
        std::array<std::uint8_t, 64 * 1024> buffer{};
        for (;;) {
            std::size_t got = 0;
            if (Status s = readSome(in, buffer, got); !s) {
                return s;
            }
            if (got == 0) {
                break;
            }
            if (Status s = writeAll(out, std::span(buffer).first(got)); !s) {
                return s;
            }
        }
        if (::fchmod(out, info.st_mode & 0777) != 0) {
            return Status::failure(errnoText(errno));
        }
        return syncFd(out);
    }
};

}  // namespace

FileSystem& realFileSystem() {
    static PosixFileSystem fileSystem;
    return fileSystem;
}

}  // namespace velkaro::platform
