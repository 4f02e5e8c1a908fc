#pragma once
// The file-system operations the program needs, behind one interface so that
// tests can make any single operation fail. Paths are plain UTF-8 strings.

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velkaro::platform {

// Outcome of an operation: ok, or a message a user can read ("Permission
// denied", "file is 1200 bytes, needs 186229").
struct Status {
    bool ok = true;
    std::string message;
    int error = 0;  // the system's error number, where one caused the failure

    static Status success() { return {}; }
    static Status failure(std::string why, int error = 0) { return {false, std::move(why), error}; }
    explicit operator bool() const { return ok; }
};

// An existing file opened for byte access at offsets. It never grows: a read
// or write that would pass the end fails and touches nothing.
class ByteFile {
public:
    virtual ~ByteFile() = default;
    virtual std::uint64_t size() const = 0;
    virtual Status read(std::uint64_t offset, std::span<std::uint8_t> out) = 0;
    virtual Status write(std::uint64_t offset, std::span<const std::uint8_t> data) = 0;
    // Pushes written bytes to the disk; a save is done only once this succeeds.
    virtual Status flush() = 0;
};

// Which file a path stands for and which state of it: a save that finds
// another one than the load noted asks first.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::uint32_t mode = 0;  // permission bits
    std::uint32_t owner = 0;
    std::uint32_t group = 0;
    std::uint64_t links = 1;
    bool symlink = false;  // the path itself is a symbolic link
    // When the file was made, where the file system keeps it (else 0): tells
    // a file from a later one that was given its inode number.
    std::int64_t bornNs = 0;

    // Same file, same size, same modification time.
    bool sameStateAs(const FileIdentity& other) const {
        return device == other.device && inode == other.inode && size == other.size &&
               modifiedNs == other.modifiedNs;
    }
};

// A file being made: written from its start, then given its name. Until then
// no name of it can outlive the program where the file system allows that;
// elsewhere it has a hidden temporary name, removed when it is dropped unnamed.
class NewFile {
public:
    virtual ~NewFile() = default;
    // Appends.
    virtual Status write(std::span<const std::uint8_t> data) = 0;
    // The permission bits of `like`, and with `keepOwner` its owner and group.
    virtual Status setAttributes(const FileIdentity& like, bool keepOwner) = 0;
    virtual Status flush() = 0;
    // Names the file `name` in its directory; never replaces an existing file.
    virtual Status link(const std::string& name) = 0;
    // The extended attributes (access control lists among them) of the file
    // at `from`. A file system that keeps none has nothing to copy.
    virtual Status copyExtendedAttributes(const std::string& from) {
        (void)from;
        return Status::success();
    }
};

// The error number of a lock that another program holds.
inline constexpr int kFileBusy = EWOULDBLOCK;

// How long a lock another program holds is waited for, on every system:
// longer than any save takes, short enough for a user who waits on it.
inline constexpr auto kLongestLockWait = std::chrono::milliseconds(1000);
inline constexpr auto kLockPollEvery = std::chrono::milliseconds(20);

// A program's lock on a file it writes, released when dropped.
class FileLock {
public:
    virtual ~FileLock() = default;
};

enum class OpenMode { ReadOnly, ReadWrite };

struct DirEntry {
    std::string name;
    bool isDirectory = false;
};

class FileSystem {
public:
    virtual ~FileSystem() = default;

    // Working drive and directory of the process. On POSIX a "drive" is a
    // mount point the user would pick ("/", "/home", "/media/usb").
    virtual std::string currentDirectory() const = 0;
    virtual Status setCurrentDirectory(const std::string& path) = 0;
    virtual std::vector<std::string> drives() const = 0;
    // The drive (mount point) a path lies on.
    virtual std::string driveOf(const std::string& path) const = 0;

    // Entries of a directory, sorted by name, without "." and "..".
    virtual std::optional<std::vector<DirEntry>> list(const std::string& directory,
                                                      Status* why = nullptr) const = 0;

    // The regular file named `name` in `directory`: the exact name if it exists,
    // otherwise the one name that matches ignoring ASCII case (none if several
    // do). Returns the name as the directory lists it.
    virtual std::optional<std::string> findFile(const std::string& directory,
                                                const std::string& name) const = 0;

    virtual std::unique_ptr<ByteFile> open(const std::string& path, OpenMode mode,
                                           Status* why = nullptr) = 0;

    // What the file at `path` is now (symlinks followed); nothing when it is
    // gone or cannot be looked at.
    virtual std::optional<FileIdentity> identify(const std::string& path,
                                                 Status* why = nullptr) const = 0;
    // A new empty file in `directory`, with no name until NewFile::link;
    // `forName` is the name it is made for, which a temporary name carries.
    virtual std::unique_ptr<NewFile> create(const std::string& directory,
                                            const std::string& forName, Status* why = nullptr) = 0;
    // The advisory write lock of the file at `path` (symlinks followed), for
    // the file the name stands for when it is taken. Another program's lock
    // is waited for a short time; then it fails with kFileBusy. Locks only
    // bind programs that take them; a file system without them gives a lock
    // that holds nothing.
    virtual std::unique_ptr<FileLock> lockForWriting(const std::string& path,
                                                     Status* why = nullptr) {
        (void)path;
        if (why) *why = Status::success();
        return std::make_unique<FileLock>();
    }
    // The read lock of the same file: any number of readers hold it at once,
    // and it and the write lock wait for each other, as write locks do.
    virtual std::unique_ptr<FileLock> lockForReading(const std::string& path,
                                                     Status* why = nullptr) {
        (void)path;
        if (why) *why = Status::success();
        return std::make_unique<FileLock>();
    }
    // Gives `from` the name `to` atomically, replacing a file of that name.
    virtual Status replace(const std::string& from, const std::string& to) = 0;
    // Makes the directory's entries (names made, replaced, removed) durable.
    virtual Status syncDirectory(const std::string& directory) = 0;
    virtual Status remove(const std::string& path) = 0;

    // A path as the system's users write it: '\' between names on Windows.
    virtual std::string shownPath(const std::string& path) const { return path; }
};

// Joins a directory and a name with one separator.
std::string joinPath(const std::string& directory, const std::string& name);

// How much of `path` names its root: "/" here, "C:/" or "//server/share/"
// on Windows; 0 for a relative path.
std::size_t pathRootLength(const std::string& path);
// The characters that part names in a path: "/", and "\\" too on Windows.
std::string_view pathSeparators();

// Of the names of a directory, `name` itself, else the one name that matches
// it ignoring ASCII case (none if several do); only entries that are no
// directory and that `isFile` takes count. FileSystem::findFile's rule.
std::optional<std::string> pickListedFile(const std::vector<DirEntry>& entries,
                                          const std::string& name,
                                          const std::function<bool(const DirEntry&)>& isFile);

// "/a/./b//c/../" -> "/a/b": "." and ".." resolved, no repeated or trailing
// separators; the root ("/", or "C:/" on Windows) kept. A relative path is
// taken from `base` (from "/" when it is empty).
std::string normalPath(const std::string& path, const std::string& base = {});

// Shell-style pattern ("*.PLT", "*.*", "A?.OVL") matched ignoring ASCII case;
// "*.*" matches every name, with or without a dot.
bool matchesPattern(const std::string& name, const std::string& pattern);

// A name a user typed that can stand for a file of one directory: not empty,
// not "." or "..", with no drive or directory part and no wildcards.
bool isPlainFileName(const std::string& name);

// The file a typed name stands for in `directory`, as the directory lists it
// (see FileSystem::findFile); nothing for a name that is not plain.
std::optional<std::string> findTypedFile(const FileSystem& fs, const std::string& directory,
                                         const std::string& name);

// The implementation for the system the program runs on.
FileSystem& realFileSystem();
// The same, making new files under a hidden temporary name until they are
// named, as it does on file systems that cannot make unnamed ones.
FileSystem& realFileSystemWithNamedTemporaries();

}  // namespace velkaro::platform
