#pragma once
// The program's strings are UTF-8 with '/' between names; every Windows call
// takes UTF-16 with '\'. Failed calls get the system's own text, and the
// errno value the shared write code tells its cases by.

#include <windows.h>

#include <string>
#include <string_view>

#include "platform/file_system.hpp"

namespace velkaro::platform::win32 {

std::wstring wide(std::string_view utf8);
std::string utf8(std::wstring_view wide);

// A path for a Windows call: '\' between names, a bare drive ("C:") its root.
std::wstring widePath(const std::string& path);
// A path from Windows in the program's own form: '/' between names.
std::string programPath(std::wstring_view path);

// A path as Windows users write it: '\' between names.
std::string shownPath(const std::string& path);

// The errno value closest to a Windows error (EACCES for a denied access,
// EBUSY for a file another program holds open).
int errnoOf(DWORD error);

// "Cannot open C:\XWING\XW.OVL: Access is denied." with the error's errno.
Status failure(const std::string& doing, DWORD error);

}  // namespace velkaro::platform::win32
