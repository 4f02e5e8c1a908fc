#include <windows.h>

#include "platform/file_system.hpp"
#include "platform/process_state.hpp"
#include "platform/win32_text.hpp"

namespace velkaro::platform {

std::uint64_t currentProcessId() { return ::GetCurrentProcessId(); }

bool processIsGone(std::uint64_t id) {
    if (id == 0 || id > 0xFFFFFFFFu) return false;
    if (id == ::GetCurrentProcessId()) return true;
    HANDLE h = ::OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(id));
    if (h == nullptr) return ::GetLastError() == ERROR_INVALID_PARAMETER;
    const bool ended = ::WaitForSingleObject(h, 0) == WAIT_OBJECT_0;
    ::CloseHandle(h);
    return ended;
}

std::string userStateDirectory() {
    std::wstring buffer(MAX_PATH, L'\0');
    DWORD n = ::GetEnvironmentVariableW(L"LOCALAPPDATA", buffer.data(),
                                        static_cast<DWORD>(buffer.size()));
    if (n >= buffer.size()) {
        buffer.resize(n);
        n = ::GetEnvironmentVariableW(L"LOCALAPPDATA", buffer.data(),
                                      static_cast<DWORD>(buffer.size()));
    }
    if (n == 0 || n >= buffer.size()) return {};
    buffer.resize(n);
    std::string out = win32::programPath(buffer);
    return pathRootLength(out) > 1 ? out : std::string{};
}

// Folders in %LOCALAPPDATA% have the user's own ACL already.
bool makeUserDirectories(const std::string& directory) {
    std::size_t from = pathRootLength(directory);
    while (from < directory.size()) {
        const std::size_t slash = std::min(directory.find('/', from + 1), directory.size());
        const std::wstring at = win32::widePath(directory.substr(0, slash));
        from = slash;
        if (!::CreateDirectoryW(at.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS)
            return false;
    }
    return true;
}

}  // namespace velkaro::platform
