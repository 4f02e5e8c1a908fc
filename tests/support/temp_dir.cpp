/*
 * Gives tests a private directory and small helpers to write, read and inspect files directly. The
 * journal helpers look up the file's identity on the real file system, so the file must exist when
 * they are called. runUnprivileged() forks so that giving up root touches the child alone.
 */
#include "support/temp_dir.hpp"

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "platform/durable_write.hpp"
#include "platform/write_journal.hpp"

namespace velkaro::testsupport {

TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/velkaro-test-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary directory from " + pattern);
    }
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    // A test may have taken rights away from the directory, and without them its entries could not
    // be removed.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

void writeTestFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (std::uint8_t b : bytes) {
        out.put(static_cast<char>(b));
    }
}

std::vector<std::uint8_t> readFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in),
                                     std::istreambuf_iterator<char>());
}

bool fileExists(const std::string& path) {
    struct stat info {};
    // lstat() does not follow links, so a symbolic link whose target is gone still counts as
    // existing.
    return ::lstat(path.c_str(), &info) == 0;
}

int filePermissions(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return -1;
    }
    return static_cast<int>(info.st_mode & 0777);
}

std::vector<std::uint8_t> journalOfFile(const std::string& path,
                                        const std::vector<std::uint8_t>& before,
                                        const std::vector<std::uint8_t>& after) {
    platform::WriteJournal j = platform::journalOf(before, after);
    const auto id = platform::realFileSystem().identify(path);
    if (!id) throw std::runtime_error("cannot look at " + path);
    // journalOf() is given just the bytes; these fields tie the journal to the file now at this
    // path.
    j.device = id->device;
    j.inode = id->inode;
    j.bornNs = id->bornNs;
    return platform::encodeJournal(j);
}

std::string sharedJournalOf(const std::string& path) {
    const auto id = platform::realFileSystem().identify(path);
    if (!id) throw std::runtime_error("cannot look at " + path);
    return platform::sharedJournalPath(*id);
}

int runUnprivileged(const TempDir& dir, const std::function<int()>& body) {
    // mkdtemp() makes the directory for its owner alone, so another user could not enter it before
    // this.
    if (::chmod(dir.path().c_str(), 0777) != 0) return 125;
    const pid_t child = ::fork();
    if (child < 0) return 125;
    // The child leaves through _exit(), which skips exit handlers and static destructors copied
    // from the parent; those could remove files the parent still uses.
    if (child == 0) {
        constexpr uid_t nobody = 65534;
        // Groups go before the user, because after setuid() the process has no right to change
        // them.
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0)) {
            ::_exit(125);
        }
        ::_exit(body());
    }
    int status = 0;
    // An exit status keeps 8 bits, so a body returning 256 reads as 0; a child killed by a signal
    // gives 125.
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return 125;
    return WEXITSTATUS(status);
}

}  // namespace velkaro::testsupport
