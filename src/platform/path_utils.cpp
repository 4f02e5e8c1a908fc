/*
 * Path and name handling done on text: joining, normalising, wildcard matching and checking a
 * typed name. Only findTypedFile reaches a file system, and it does so through the FileSystem it
 * is given, after isPlainFileName has accepted the name.
 */
#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/file_system.hpp"

namespace velkaro::platform {

// Leaves exactly one slash at the seam: "/usr/" and "/bin" give "/usr/bin", and "/" with "bin"
// gives "/bin". An empty directory gives the name without its leading slashes, so the result is
// then relative.
std::string joinPath(const std::string& directory, const std::string& name) {
    std::size_t nameStart = name.find_first_not_of('/');
    std::string_view rest = nameStart == std::string::npos
                                ? std::string_view{}
                                : std::string_view(name).substr(nameStart);
    if (directory.empty()) {
        return std::string(rest);
    }
    std::size_t dirEnd = directory.find_last_not_of('/');
    std::string joined =
        dirEnd == std::string::npos ? std::string{} : directory.substr(0, dirEnd + 1);
    joined += '/';
    joined += rest;
    return joined;
}

// Works on the text alone, so ".." drops the component before it even where that is a symbolic
// link. "/a/./b/../c" gives "/a/c", and ".." at the root stays at "/". The result is absolute even
// when both the path and the base are relative.
std::string normalPath(const std::string& path, const std::string& base) {
    const std::string full =
        (!path.empty() && path[0] == '/') || base.empty() ? path : base + "/" + path;
    // These views point into `full`, which must stay unchanged until the result is built.
    std::vector<std::string_view> parts;
    std::string_view rest(full);
    while (!rest.empty()) {
        const std::size_t slash = std::min(rest.find('/'), rest.size());
        const std::string_view part = rest.substr(0, slash);
        rest.remove_prefix(std::min(slash + 1, rest.size()));
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    std::string out;
    for (std::string_view part : parts) {
        out += '/';
        out += part;
    }
    return out.empty() ? "/" : out;
}

namespace {

char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

// Compares bytes, ignoring case for ASCII letters only, so a "?" stands for one byte and not for a
// whole multi-byte character. "*.*" also matches names without a dot.
bool matchesPattern(const std::string& name, const std::string& pattern) {
    if (pattern == "*.*") {
        return true;
    }
    // Greedy match with one backtrack point: the position of the last '*'.
    std::size_t n = 0;
    std::size_t p = 0;
    std::size_t starAt = std::string::npos;
    std::size_t resumeName = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starAt = p++;
            resumeName = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || asciiLower(pattern[p]) == asciiLower(name[n]))) {
            ++p;
            ++n;
        } else if (starAt != std::string::npos) {
            // Let the last star take one more byte and retry. With "*ab" and "aab", the "b" fails
            // at byte 1, the match resumes there and succeeds. Earlier stars need no retry, as the
            // last one can absorb whatever they would.
            p = starAt + 1;
            n = ++resumeName;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

bool isPlainFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find_first_of("/\\:*?") == std::string::npos;
}

std::optional<std::string> findTypedFile(const FileSystem& fs, const std::string& directory,
                                         const std::string& name) {
    if (!isPlainFileName(name)) return std::nullopt;
    return fs.findFile(directory, name);
}

}  // namespace velkaro::platform
