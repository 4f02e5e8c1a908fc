#pragma once
// A fresh directory for one test, removed with everything in it afterwards.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace velkaro::testsupport {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Creates or replaces a file holding exactly `bytes`.
void writeTestFile(const std::string& path, const std::vector<std::uint8_t>& bytes);
// The whole content of a file; empty when it cannot be read.
std::vector<std::uint8_t> readFileBytes(const std::string& path);
bool fileExists(const std::string& path);
// Permission bits (mode & 0777), or -1 when the file is missing.
int filePermissions(const std::string& path);
// The journal a write in place from `before` to `after` makes for the file
// at `path` as it is now, encoded.
std::vector<std::uint8_t> journalOfFile(const std::string& path,
                                        const std::vector<std::uint8_t>& before,
                                        const std::vector<std::uint8_t>& after);
// Where that journal is kept when it cannot be beside the file.
std::string sharedJournalOf(const std::string& path);

// Runs `body` in a child process as an unprivileged user (nobody) when the test runs as root,
// as the test's own user otherwise, so that a permission decides what the body may do. The
// child's status: what `body` returned, or 125 when the user could not be changed. `dir` is
// opened to everyone first, as a shared game folder would be.
int runUnprivileged(const TempDir& dir, const std::function<int()>& body);

}  // namespace velkaro::testsupport
