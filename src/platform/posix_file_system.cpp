/*
 * Carries out the FileSystem interface with POSIX calls, turning errno into a Status with a
 * readable message. Opening, creating, identifying and locking files are passed on to their own
 * helpers, while directories, renames and deletions are handled here. The drive list is kept
 * between calls and rebuilt when the mount source says that the table may have changed. Callers
 * get one of two shared objects, which differ only in the flag handed on when a new file is
 * created.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "platform/file_system.hpp"
#include "platform/mount_table.hpp"
#include "platform/posix_byte_file.hpp"
#include "platform/posix_file_lock.hpp"
#include "platform/posix_mounts.hpp"
#include "platform/posix_new_file.hpp"
#include "platform/posix_sync.hpp"
#include "platform/system_error_text.hpp"

namespace velkaro::platform {

namespace {

// stat follows symbolic links, so a link to a regular file counts and a dangling one does not.
bool isRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool isDirectoryPath(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

class PosixFileSystem final : public FileSystem {
public:
    explicit PosixFileSystem(bool unnamedNewFiles) : unnamedNewFiles_(unnamedNewFiles) {}

    // getcwd reports ERANGE when the buffer is too small, so it doubles from 256 bytes until the
    // path fits. Other errors, such as a current directory that was removed, give ".".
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

    // The current directory belongs to the whole process, so this also changes what relative paths
    // mean for every other user of it, including the second file system object.
    Status setCurrentDirectory(const std::string& path) override {
        if (::chdir(path.c_str()) != 0) {
            return Status::failure(failedBecause("Cannot change to directory " + path, errno));
        }
        return Status::success();
    }

    std::vector<std::string> drives() const override {
        // The flag is needed beside the list because a change check alone cannot tell whether this
        // object has ever filled its list.
        if (drivesKnown_ && !mounts_.mayHaveChanged()) return drives_;
        std::vector<std::string> picked = pickDrives(mounts_.read());
        // A bind mount of a single file (as containers have for /etc/hosts) is no drive.
        std::erase_if(picked,
                      [](const std::string& at) { return at != "/" && !isDirectoryPath(at); });
        drives_ = picked;
        drivesKnown_ = true;
        return picked;
    }

    // Relative paths are taken from the current directory and normalised first, since
    // longestDrivePrefix compares whole components: "/media/usb/../x" must not be placed on
    // "/media/usb".
    std::string driveOf(const std::string& path) const override {
        return longestDrivePrefix(drives(), normalPath(path, currentDirectory()));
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
            // readdir returns null both at the end and on an error, and only errno tells them
            // apart. It is cleared in each round because the fstatat below may have left a value
            // behind.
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
            // The type of a link says nothing of its target, and some file systems give no type at
            // all. Flags of 0 make fstatat follow links, so a link to a directory is listed as
            // one; a dangling link is listed as no directory.
            if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
                struct stat info {};
                isDir =
                    ::fstatat(::dirfd(dir), entry->d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
            }
            entries.push_back({std::move(name), isDir});
        }
        // Taken before closedir, which may change errno.
        int readError = errno;
        ::closedir(dir);
        // An error part way discards the entries read so far, so that a partial listing is not
        // mistaken for a full one.
        if (readError != 0) {
            if (why)
                *why =
                    Status::failure(failedBecause("Cannot read directory " + directory, readError));
            return std::nullopt;
        }
        // readdir gives no useful order. Names compare by their bytes, so "B" comes before "a"
        // whatever the locale.
        std::sort(entries.begin(), entries.end(),
                  [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
        if (why) *why = Status::success();
        return entries;
    }

    std::optional<std::string> findFile(const std::string& directory,
                                        const std::string& name) const override {
        // A slash would let the name reach outside `directory`.
        if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") {
            return std::nullopt;
        }
        std::optional<std::vector<DirEntry>> entries = list(directory, nullptr);
        if (!entries) {
            return std::nullopt;
        }
        // The listing only tells directories from everything else, so the callback asks the system
        // whether a candidate is a regular file, links followed.
        return pickListedFile(*entries, name, [&](const DirEntry& entry) {
            return isRegularFile(joinPath(directory, entry.name));
        });
    }

    std::unique_ptr<ByteFile> open(const std::string& path, OpenMode mode, Status* why) override {
        return openPosixByteFile(path, mode, why);
    }

    std::optional<FileIdentity> identify(const std::string& path, Status* why) const override {
        return posixIdentity(path, why);
    }

    std::unique_ptr<NewFile> create(const std::string& directory, const std::string& forName,
                                    Status* why) override {
        return createPosixNewFile(directory, forName, unnamedNewFiles_, why);
    }

    std::unique_ptr<FileLock> lockForWriting(const std::string& path, Status* why) override {
        return lockPosixFile(path, LockKind::Write, why);
    }

    std::unique_ptr<FileLock> lockForReading(const std::string& path, Status* why) override {
        return lockPosixFile(path, LockKind::Read, why);
    }

    // rename puts the new file in place of an existing `to` in one step, so others see either the
    // old file or the new one. It works only within one file system; across two it fails with
    // EXDEV.
    Status replace(const std::string& from, const std::string& to) override {
        if (::rename(from.c_str(), to.c_str()) != 0) {
            // Saved because building the message may change errno, and the caller gets the number
            // as well as the text.
            const int error = errno;
            return Status::failure(failedBecause("Cannot rename " + from + " to " + to, error),
                                   error);
        }
        return Status::success();
    }

    // A rename or a new name lives in the directory, so syncing the file's own data does not make
    // it last through a crash; the directory has to be synced too.
    Status syncDirectory(const std::string& directory) override {
        const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            const int error = errno;
            return Status::failure(failedBecause("Cannot open directory " + directory, error),
                                   error);
        }
        int error = flushToDisk(fd);
        // Some file systems cannot sync a directory; nothing more can be done there.
        if (error == EINVAL || error == ENOTSUP) error = 0;
        ::close(fd);
        if (error != 0)
            return Status::failure(
                failedBecause("Cannot save directory " + directory + " to disk", error), error);
        return Status::success();
    }

    // Removes a name, not a directory. The data stays until the last link and the last open
    // descriptor are gone.
    Status remove(const std::string& path) override {
        if (::unlink(path.c_str()) != 0) {
            const int error = errno;
            return Status::failure(failedBecause("Cannot delete " + path, error), error);
        }
        return Status::success();
    }

private:
    bool unnamedNewFiles_;
    // These three are mutable because drives() is const yet refreshes them.
    mutable MountSource mounts_;
    mutable bool drivesKnown_ = false;
    mutable std::vector<std::string> drives_;
};

}  // namespace

// Built on the first call and kept until the program ends; callers hold a reference and never own
// it. The object below has a drive list of its own.
FileSystem& realFileSystem() {
    static PosixFileSystem fileSystem(true);
    return fileSystem;
}

FileSystem& realFileSystemWithNamedTemporaries() {
    static PosixFileSystem fileSystem(false);
    return fileSystem;
}

}  // namespace velkaro::platform
