/*
 * Creates temporary files whose names tell which target and process they belong to, and later
 * decides from a name alone whether such a file was abandoned. Creation and recognition both start
 * from leftOverPrefixFor, so a change to the name's form must be made on both sides or old files
 * are no longer recognised. Recognition then takes the process id out of the rest of the name and
 * asks the system whether that process still exists.
 */
#include "platform/named_temporary.hpp"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>

#include "platform/system_error_text.hpp"

namespace velkaro::platform {

namespace {

constexpr std::string_view kTemporarySuffix = ".tmp";
constexpr std::string_view kCopySuffix = ".new";
// Room for ".velkaro-PID-N.tmp" within a name of 255 bytes.
constexpr std::size_t kLongestTargetPart = 200;

bool allDigits(std::string_view s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

bool processIsGone(std::string_view digits, bool ownGone) {
    int pid = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
    // Digits that overflow an int leave the process counted as running, so its file is kept. Zero
    // must not reach kill, where it means the caller's whole process group.
    if (ec != std::errc{} || end != digits.data() + digits.size() || pid <= 0) return false;
    if (pid == ::getpid()) return ownGone;
    // Signal 0 delivers nothing and only tests for the process. EPERM means that it exists under
    // another user, so ESRCH alone counts as gone.
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

}  // namespace

std::string leftOverPrefixFor(const std::string& target) {
    const std::string_view kept = std::string_view(target).substr(0, kLongestTargetPart);
    std::string prefix;
    // The 10 is the leading dot plus the nine characters of ".velkaro-".
    prefix.reserve(kept.size() + 10);
    prefix.append(".").append(kept).append(".velkaro-");
    return prefix;
}

std::optional<NamedTemporary> createNamedTemporary(const std::string& directory,
                                                   const std::string& target, Status* why) {
    // Counted through the run: a temporary of this process that is still
    // there (its earlier attempt, or a process of the same id before) is
    // never opened again.
    static std::uint64_t counter = 0;
    const std::string stem = leftOverPrefixFor(target) + std::to_string(::getpid()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        NamedTemporary made;
        made.path =
            joinPath(directory, stem + std::to_string(++counter) + std::string(kTemporarySuffix));
        do {
            made.fd = ::open(made.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        } while (made.fd < 0 && errno == EINTR);
        if (made.fd >= 0) {
            if (why) *why = Status::success();
            return made;
        }
        // Only a name already taken is worth another try with the next number; other errors would
        // most likely recur, so they end the loop at once.
        if (errno != EEXIST) {
            const int error = errno;
            if (why)
                *why = Status::failure(
                    failedBecause("Cannot create a new file in " + directory, error), error);
            return std::nullopt;
        }
    }
    if (why)
        *why = Status::failure(
            "Cannot create a new file in " + directory + ": no free temporary name", EEXIST);
    return std::nullopt;
}

bool isLeftOverOf(const std::string& target, std::string_view entry, bool ownGone) {
    const std::string prefix = leftOverPrefixFor(target);
    if (entry.size() <= prefix.size() || entry.substr(0, prefix.size()) != prefix) return false;
    std::string_view rest = entry.substr(prefix.size());
    std::string_view pid;
    if (rest.ends_with(kCopySuffix)) {
        pid = rest.substr(0, rest.size() - kCopySuffix.size());
    } else if (rest.ends_with(kTemporarySuffix)) {
        // For target "a.txt", the entry ".a.txt.velkaro-42-7.tmp" leaves "42-7" here: the dash is
        // at 2, "7" must be all digits and "42" is the process id.
        rest.remove_suffix(kTemporarySuffix.size());
        const std::size_t dash = rest.find('-');
        if (dash == std::string_view::npos || !allDigits(rest.substr(dash + 1))) return false;
        pid = rest.substr(0, dash);
    } else {
        return false;
    }
    return allDigits(pid) && processIsGone(pid, ownGone);
}

}  // namespace velkaro::platform
