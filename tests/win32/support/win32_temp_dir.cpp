// support/temp_dir.hpp on Windows: folders in %TEMP%, paths in the program's
// own form (UTF-8, '/').

#include <windows.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "support/temp_dir.hpp"

namespace velkaro::testsupport {

namespace {

// The char8_t string makes the path constructor read the bytes as UTF-8; from a plain std::string
// it would use the Windows code page.
std::filesystem::path native(const std::string& path) {
    return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

// The generic form has '/' between the parts, and the UTF-8 bytes are copied one for one into a
// plain string.
std::string programPath(const std::filesystem::path& p) {
    const std::u8string text = p.generic_u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace

// The process id keeps test programs running side by side apart, and the atomic counter does so
// for the objects within one process.
TempDir::TempDir() {
    static std::atomic<unsigned> counter{0};
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path p =
            base / ("velkaro-test-" + std::to_string(::GetCurrentProcessId()) + "-" +
                    std::to_string(counter++));
        std::error_code error;
        // False also when the folder already exists, so a leftover from an earlier process with
        // the same id just moves on to the next number.
        if (std::filesystem::create_directory(p, error)) {
            path_ = programPath(p);
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary directory in " + programPath(base));
}

// Read-only attributes are cleared first, since DeleteFileW refuses a file that has one and tests
// do create such files.
TempDir::~TempDir() {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(native(path_), ignored))
        ::SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
    std::filesystem::remove_all(native(path_), ignored);
}

void writeTestFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(native(path), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A file that can't be opened gives an empty vector, just like an empty file; fileExists tells the
// two apart.
std::vector<std::uint8_t> readFileBytes(const std::string& path) {
    std::ifstream in(native(path), std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in),
                                     std::istreambuf_iterator<char>());
}

bool fileExists(const std::string& path) {
    return ::GetFileAttributesW(native(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Windows has one permission bit of its own: read-only.
int filePermissions(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesW(native(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return -1;
    return (attributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
}

}  // namespace velkaro::testsupport
