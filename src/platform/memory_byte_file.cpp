/*
 * Implements bounds-checked reads and writes on a byte vector; both ask checkFileRange first, so a
 * request that passes the end copies nothing and the size never changes.
 */
#include "platform/memory_byte_file.hpp"

#include <algorithm>
#include <string>

namespace velkaro::platform {

Status checkFileRange(const char* what, std::uint64_t offset, std::uint64_t length,
                      std::uint64_t fileSize) {
    // The offset is tested first so that the subtraction cannot wrap, and offset + length, which
    // could overflow, is never formed. At offset 1200 of 1202 bytes 2 remain, so 4 are refused;
    // zero bytes at the very end pass.
    if (offset <= fileSize && length <= fileSize - offset) {
        return Status::success();
    }
    return Status::failure(std::string(what) + " of " + std::to_string(length) + " bytes at " +
                           std::to_string(offset) + " passes the end of the file (" +
                           std::to_string(fileSize) + " bytes)");
}

Status MemoryByteFile::read(std::uint64_t offset, std::span<std::uint8_t> out) {
    if (Status range = checkFileRange("read", offset, out.size(), bytes_.size()); !range) {
        return range;
    }
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), out.size(), out.begin());
    return Status::success();
}

Status MemoryByteFile::write(std::uint64_t offset, std::span<const std::uint8_t> data) {
    if (Status range = checkFileRange("write", offset, data.size(), bytes_.size()); !range) {
        return range;
    }
    std::copy(data.begin(), data.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(offset));
    return Status::success();
}

}  // namespace velkaro::platform
