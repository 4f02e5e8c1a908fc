#pragma once
// A fresh directory for one test, removed with everything in it afterwards.

#include <cstdint>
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

}  // namespace velkaro::testsupport
