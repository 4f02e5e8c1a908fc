#pragma once
// A FileSystem that passes every call to another one, except the calls a test
// has told it to fail. Byte files it opens fail the same way for read, write
// and flush, and new files for their steps, also after the file system itself
// is gone.

#include <array>
#include <memory>
#include <string>

#include "platform/file_system.hpp"

namespace velkaro::testsupport {

enum class Op {
    Open,
    Read,
    Write,
    Flush,  // of an open file and of a new one
    Identify,
    Create,         // a new file
    Append,         // a write to a new file
    SetAttributes,  // of a new file
    Link,           // a new file given its name
    Replace,        // a rename over an existing file
    SyncDirectory,
    Remove,
    List,
    SetCurrentDirectory,
    Lock,            // the write lock of a file
    CopyAttributes,  // a new file given another's extended attributes
};
inline constexpr std::size_t kOpCount = 16;

class FaultFileSystem final : public platform::FileSystem {
public:
    explicit FaultFileSystem(platform::FileSystem& inner);

    // The next call of `op` fails with `message` ("No space left on device").
    void failNext(Op op, std::string message) { failAfter(op, 0, std::move(message)); }
    // `successes` calls of `op` from now on pass, the one after fails; once.
    // `error` is the system's error number the failure carries.
    void failAfter(Op op, int successes, std::string message, int error = 0);
    // `successes` calls of `op` from now on pass, every one after them fails.
    void failFrom(Op op, int successes, std::string message);
    // Every call of `op` from now on fails.
    void failAlways(Op op, std::string message);
    // Directories flushed, in order, failed flushes included.
    const std::vector<std::string>& syncedDirectories() const { return synced_; }
    // No more faults; counts are kept.
    void clear();
    // Calls of `op` so far, failed ones included.
    int calls(Op op) const;
    int failures(Op op) const;

    std::string currentDirectory() const override;
    platform::Status setCurrentDirectory(const std::string& path) override;
    std::vector<std::string> drives() const override;
    std::string driveOf(const std::string& path) const override;
    std::optional<std::vector<platform::DirEntry>> list(
        const std::string& directory, platform::Status* why = nullptr) const override;
    std::optional<std::string> findFile(const std::string& directory,
                                        const std::string& name) const override;
    std::unique_ptr<platform::ByteFile> open(const std::string& path, platform::OpenMode mode,
                                             platform::Status* why = nullptr) override;
    std::optional<platform::FileIdentity> identify(const std::string& path,
                                                   platform::Status* why = nullptr) const override;
    std::unique_ptr<platform::NewFile> create(const std::string& directory,
                                              const std::string& forName,
                                              platform::Status* why = nullptr) override;
    std::unique_ptr<platform::FileLock> lockForWriting(const std::string& path,
                                                       platform::Status* why = nullptr) override;
    std::unique_ptr<platform::FileLock> lockForReading(const std::string& path,
                                                       platform::Status* why = nullptr) override;
    platform::Status replace(const std::string& from, const std::string& to) override;
    platform::Status syncDirectory(const std::string& directory) override;
    platform::Status remove(const std::string& path) override;

    struct Faults;

private:
    platform::FileSystem& inner_;
    std::shared_ptr<Faults> faults_;
    std::vector<std::string> synced_;
};

}  // namespace velkaro::testsupport
