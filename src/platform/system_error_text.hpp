#pragma once
// Messages for failed system calls: what was being done, then the system's
// own text ("Cannot open XW.OVL: Permission denied").

#include <cerrno>
#include <string>
#include <system_error>

namespace velkaro::platform {

inline std::string errnoText(int error) { return std::generic_category().message(error); }

inline std::string failedBecause(const std::string& doing, int error) {
    return doing + ": " + errnoText(error);
}

}  // namespace velkaro::platform
