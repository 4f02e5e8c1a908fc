// Every test program keeps the journals that cannot go beside their file in
// a folder of its own, made at start and removed at exit: never in the
// machine's place, and never one another test program writes at the same time.
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

namespace {

struct PrivateJournals {
    std::string path;
    PrivateJournals() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/velkaro-journals-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) return;
        path = pattern;
        // Made already, as on a machine where journals were kept before: a
        // test's first write makes no more directory flushes than its next.
        const std::string journals = path + "/journals";
        if (::mkdir(journals.c_str(), 0700) != 0) return;
        ::setenv("VELKARO_JOURNAL_DIR", journals.c_str(), 1);
    }
    ~PrivateJournals() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    PrivateJournals(const PrivateJournals&) = delete;
    PrivateJournals& operator=(const PrivateJournals&) = delete;
};

const PrivateJournals journals;

}  // namespace
