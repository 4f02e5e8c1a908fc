#pragma once
// A ByteFile held in memory, for tests and for building files before they are
// written out. Like a file on disk it keeps its size.

#include <cstdint>
#include <vector>

#include "platform/file_system.hpp"

namespace velkaro::platform {

class MemoryByteFile final : public ByteFile {
public:
    MemoryByteFile() = default;
    explicit MemoryByteFile(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

    std::uint64_t size() const override { return bytes_.size(); }
    Status read(std::uint64_t offset, std::span<std::uint8_t> out) override;
    Status write(std::uint64_t offset, std::span<const std::uint8_t> data) override;
    Status flush() override { return Status::success(); }

    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    std::vector<std::uint8_t> release() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

// "read of 4 bytes at 1200 passes the end of the file (1202 bytes)", or success.
Status checkFileRange(const char* what, std::uint64_t offset, std::uint64_t length,
                      std::uint64_t fileSize);

}  // namespace velkaro::platform
