#pragma once
// The file-system operations the program needs, behind one interface so that
// tests can make any single operation fail. Paths are plain UTF-8 strings.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace velkaro::platform {

// Outcome of an operation: ok, or a message a user can read ("Permission
// denied", "file is 1200 bytes, needs 186229").
struct Status {
    bool ok = true;
    std::string message;

    static Status success() { return {}; }
    static Status failure(std::string why) { return {false, std::move(why)}; }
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

    // Creates a new file of a fresh name in `directory` (never replacing one),
    // holding a copy of `source` with its permission bits; returns its path.
    virtual std::optional<std::string> copyToTemporary(const std::string& source,
                                                       const std::string& directory,
                                                       Status* why = nullptr) = 0;
    // Gives `from` the name `to` atomically; fails if `to` exists.
    virtual Status renameNoReplace(const std::string& from, const std::string& to) = 0;
    virtual Status remove(const std::string& path) = 0;
};

// Joins a directory and a name with one separator.
std::string joinPath(const std::string& directory, const std::string& name);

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

// The POSIX implementation used by the program.
FileSystem& realFileSystem();

}  // namespace velkaro::platform
