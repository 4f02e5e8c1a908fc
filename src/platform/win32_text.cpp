/*
 * Carries text, paths and errors between the program and Windows. A path on its way to a call goes
 * through widePath, which builds on wide and makes it absolute; one coming back goes through
 * programPath, which builds on utf8. A failed call's code goes to failure, which joins the
 * system's message with the nearest errno. pathRootLength works on the text alone and asks Windows
 * nothing.
 */
#include "platform/win32_text.hpp"

#include <cerrno>

namespace velkaro::platform {

namespace win32 {

std::wstring wide(std::string_view utf8) {
    if (utf8.empty()) return {};
    // The first call only measures, the second fills. As the length is passed, no terminator is
    // counted, and with flags 0 ill-formed bytes become U+FFFD instead of failing the call.
    const int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                        nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0)
        ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(),
                              n);
    return out;
}

std::string utf8(std::wstring_view wide) {
    if (wide.empty()) return {};
    // Unpaired surrogates, which Windows allows in file names, become U+FFFD, so such a name does
    // not survive the way back.
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                        nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    if (n > 0)
        ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(),
                              n, nullptr, nullptr);
    return out;
}

// Made absolute: ReplaceFileW takes only full paths, and a drive-relative
// one ("C:XW.OVL") would otherwise depend on a hidden per-drive folder.
std::wstring widePath(const std::string& path) {
    std::wstring out = wide(path);
    for (wchar_t& c : out)
        if (c == L'/') c = L'\\';
    // To Windows a bare "C:" means the current folder of that drive, not its root.
    if (out.size() == 2 && out[1] == L':') out += L'\\';
    if (out.empty()) return out;
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetFullPathNameW(out.c_str(), static_cast<DWORD>(full.size()),
                                           full.data(), nullptr);
        if (n == 0) return out;
        // On success n leaves out the terminator, so it is below the size; otherwise it is the
        // size needed, terminator included, and the loop tries again with that.
        if (n < full.size()) {
            full.resize(n);
            return full;
        }
        full.resize(n);
    }
}

std::string programPath(std::wstring_view path) {
    std::string out = utf8(path);
    // Replacing single bytes cannot damage a character, since every byte of a longer UTF-8
    // sequence is 0x80 or above.
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

int errnoOf(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME: return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_NETWORK_ACCESS_DENIED: return EACCES;
        case ERROR_PRIVILEGE_NOT_HELD: return EPERM;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_USER_MAPPED_FILE: return EBUSY;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS: return EEXIST;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL: return ENOSPC;
        case ERROR_WRITE_PROTECT: return EROFS;
        case ERROR_NOT_READY: return ENODEV;
        case ERROR_DIRECTORY: return ENOTDIR;
        case ERROR_NOT_SUPPORTED:
        case ERROR_INVALID_FUNCTION: return ENOTSUP;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY: return ENOMEM;
        default: return EIO;
    }
}

namespace {

std::string systemText(DWORD error) {
    wchar_t* text = nullptr;
    // The system allocates the text and stores its address in `text`, hence the cast and the
    // LocalFree. Inserts such as %1 stay as they are because no arguments are passed.
    const DWORD n = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
            FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string out = n > 0 && text ? utf8({text, n}) : std::string{};
    if (text) ::LocalFree(text);
    // System messages end in a line break: "Access is denied.\r\n" becomes "Access is denied".
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == ' '))
        out.pop_back();
    if (!out.empty() && out.back() == '.') out.pop_back();
    return out.empty() ? "Windows error " + std::to_string(error) : out;
}

}  // namespace

Status failure(const std::string& doing, DWORD error) {
    return Status::failure(doing + ": " + systemText(error), errnoOf(error));
}

std::string shownPath(const std::string& path) {
    std::string out = path;
    for (char& c : out)
        if (c == '/') c = '\\';
    return out;
}

}  // namespace win32

std::string_view pathSeparators() { return "/\\"; }

// Counts the bytes of the root with its closing separator: "C:/a" gives 3, "C:a" 2,
// "//srv/share/a" 12, "/a" 1 and "a" 0. A share with nothing after it is all root, so
// "//srv/share" gives 11.
std::size_t pathRootLength(const std::string& path) {
    const auto isSlash = [](char c) { return c == '/' || c == '\\'; };
    if (path.size() >= 2 && path[1] == ':' &&
        ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')))
        return path.size() >= 3 && isSlash(path[2]) ? 3 : 2;
    // A network share: two separators, the server, the share.
    if (path.size() >= 2 && isSlash(path[0]) && isSlash(path[1])) {
        std::size_t at = path.find_first_of("/\\", 2);
        if (at == std::string::npos) return path.size();
        at = path.find_first_of("/\\", at + 1);
        return at == std::string::npos ? path.size() : at + 1;
    }
    return !path.empty() && isSlash(path[0]) ? 1 : 0;
}

}  // namespace velkaro::platform
