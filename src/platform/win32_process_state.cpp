/*
 * Answers questions about processes, the user and per-user folders through Win32 calls, handing
 * paths out in UTF-8 with '/'. The directory getters read the environment afresh on each call and
 * return an empty string when they find no usable root, which the two make functions turn into an
 * ENOENT failure. A lookup that fails gives a fallback, not an error: false, an empty string or
 * the path as given.
 */
#include <windows.h>

#include <cerrno>

#include "platform/process_state.hpp"
#include "platform/win32_text.hpp"

namespace velkaro::platform {

namespace {

std::string environment(const wchar_t* name) {
    std::wstring buffer(MAX_PATH, L'\0');
    DWORD n = ::GetEnvironmentVariableW(name, buffer.data(), static_cast<DWORD>(buffer.size()));
    // A result that did not fit counts the terminator, one that did fit does not: a value of 300
    // characters gives 301 here, then 300 from the second call.
    if (n >= buffer.size()) {
        buffer.resize(n);
        n = ::GetEnvironmentVariableW(name, buffer.data(), static_cast<DWORD>(buffer.size()));
    }
    if (n == 0 || n >= buffer.size()) return {};
    buffer.resize(n);
    return win32::programPath(buffer);
}

}  // namespace

std::uint64_t currentProcessId() { return ::GetCurrentProcessId(); }

bool processIsGone(std::uint64_t id) {
    if (id == 0 || id > 0xFFFFFFFFu) return false;
    if (id == ::GetCurrentProcessId()) return true;
    HANDLE h = ::OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(id));
    // ERROR_INVALID_PARAMETER means that no process has this id; after other errors, such as a
    // denied access, it counts as still running.
    if (h == nullptr) return ::GetLastError() == ERROR_INVALID_PARAMETER;
    // A process object outlives its process while handles to it are open, so opening one is no
    // proof of life. The zero timeout asks without waiting.
    const bool ended = ::WaitForSingleObject(h, 0) == WAIT_OBJECT_0;
    ::CloseHandle(h);
    return ended;
}

std::uint32_t currentUserId() { return 0; }

// The user's own: Windows has no folder that every user may write and only
// its owner may delete from, as /var/tmp is.
std::string sharedJournalDirectory() {
    // A root longer than 1 names a drive or a share: "D:/j" gives 3 and is taken, "j" gives 0 and
    // "/j" gives 1, and both fall back to LOCALAPPDATA.
    if (std::string chosen = environment(L"VELKARO_JOURNAL_DIR"); pathRootLength(chosen) > 1)
        return chosen;
    const std::string local = environment(L"LOCALAPPDATA");
    return pathRootLength(local) > 1 ? joinPath(local, "velkaro/journals") : std::string{};
}

std::string userStateDirectory() {
    const std::string local = environment(L"LOCALAPPDATA");
    return pathRootLength(local) > 1 ? joinPath(local, "velkaro") : std::string{};
}

// Windows makes a new folder's name durable with the folder itself; a
// folder under %LOCALAPPDATA% is the user's own by inheritance.
Status makeSharedDirectory(FileSystem& fs, const std::string& directory) {
    if (directory.empty())
        return Status::failure("Cannot keep a journal: %LOCALAPPDATA% is not set", ENOENT);
    return makeOwnDirectory(fs, directory);
}

Status makeOwnDirectory(FileSystem&, const std::string& directory) {
    if (directory.empty()) return Status::failure("%LOCALAPPDATA% is not set", ENOENT);
    std::size_t from = pathRootLength(directory);
    while (from < directory.size()) {
        // Starts past the slash that ended the last round: "C:/a/b" makes "C:/a", then "C:/a/b",
        // and the root itself is never created.
        const std::size_t slash = std::min(directory.find('/', from + 1), directory.size());
        const std::string at = directory.substr(0, slash);
        from = slash;
        if (!::CreateDirectoryW(win32::widePath(at).c_str(), nullptr)) {
            const DWORD error = ::GetLastError();
            if (error != ERROR_ALREADY_EXISTS)
                return win32::failure("Cannot create directory " + win32::shownPath(at), error);
        }
    }
    return Status::success();
}

std::string realPathOf(const std::string& path) {
    // Access 0 is enough to ask for the name, and FILE_FLAG_BACKUP_SEMANTICS is what lets a
    // directory be opened.
    HANDLE h = ::CreateFileW(win32::widePath(path).c_str(), 0,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return path;
    std::wstring buffer(MAX_PATH, L'\0');
    DWORD n = ::GetFinalPathNameByHandleW(h, buffer.data(), static_cast<DWORD>(buffer.size()),
                                          FILE_NAME_NORMALIZED);
    if (n >= buffer.size()) {
        buffer.resize(n);
        n = ::GetFinalPathNameByHandleW(h, buffer.data(), static_cast<DWORD>(buffer.size()),
                                        FILE_NAME_NORMALIZED);
    }
    ::CloseHandle(h);
    if (n == 0 || n >= buffer.size()) return path;
    buffer.resize(n);
    // Without the \\?\ it comes with.
    if (buffer.rfind(L"\\\\?\\UNC\\", 0) == 0) buffer = L"\\\\" + buffer.substr(8);
    else if (buffer.rfind(L"\\\\?\\", 0) == 0) buffer = buffer.substr(4);
    return win32::programPath(buffer);
}

}  // namespace velkaro::platform
