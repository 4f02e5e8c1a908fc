/*
 * Treats '/' as the one separator and a leading '/' as the root.
 */
#include "platform/file_system.hpp"

namespace velkaro::platform {

std::string_view pathSeparators() { return "/"; }

std::size_t pathRootLength(const std::string& path) {
    return !path.empty() && path.front() == '/' ? 1 : 0;
}

}  // namespace velkaro::platform
