#include "platform/named_temporary.hpp"

#include <charconv>
#include <cstdint>

#include "platform/process_state.hpp"

namespace velkaro::platform {

namespace {

constexpr std::string_view kTemporarySuffix = ".tmp";
constexpr std::string_view kCopySuffix = ".new";
// Room for ".velkaro-PID-N.tmp" within a name of 255 bytes.
constexpr std::size_t kLongestTargetPart = 200;

bool allDigits(std::string_view s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

bool ownerIsGone(std::string_view digits, bool ownGone) {
    std::uint64_t pid = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
    if (ec != std::errc{} || end != digits.data() + digits.size() || pid == 0) return false;
    if (pid == currentProcessId()) return ownGone;
    return processIsGone(pid);
}

}  // namespace

std::string leftOverPrefixFor(const std::string& target) {
    const std::string_view kept = std::string_view(target).substr(0, kLongestTargetPart);
    std::string prefix;
    prefix.reserve(kept.size() + 10);
    prefix.append(".").append(kept).append(".velkaro-");
    return prefix;
}

std::string namedTemporaryName(const std::string& target, std::uint64_t serial) {
    return leftOverPrefixFor(target) + std::to_string(currentProcessId()) + "-" +
           std::to_string(serial) + std::string(kTemporarySuffix);
}

bool isLeftOverOf(const std::string& target, std::string_view entry, bool ownGone) {
    const std::string prefix = leftOverPrefixFor(target);
    if (entry.size() <= prefix.size() || entry.substr(0, prefix.size()) != prefix) return false;
    std::string_view rest = entry.substr(prefix.size());
    std::string_view pid;
    if (rest.ends_with(kCopySuffix)) {
        pid = rest.substr(0, rest.size() - kCopySuffix.size());
    } else if (rest.ends_with(kTemporarySuffix)) {
        rest.remove_suffix(kTemporarySuffix.size());
        const std::size_t dash = rest.find('-');
        if (dash == std::string_view::npos || !allDigits(rest.substr(dash + 1))) return false;
        pid = rest.substr(0, dash);
    } else {
        return false;
    }
    return allDigits(pid) && ownerIsGone(pid, ownGone);
}

}  // namespace velkaro::platform
