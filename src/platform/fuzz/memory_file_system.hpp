#pragma once
// A flat file system of named byte buffers for the fuzz targets: open, read
// and write work on the buffers, which keep their size; the rest fails or
// reports nothing. Files opened from it stay valid while it lives.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.hpp"
#include "platform/memory_byte_file.hpp"

namespace velkaro::platform::fuzz {

class MemoryFileSystem final : public FileSystem {
public:
    void put(const std::string& name, std::vector<std::uint8_t> bytes) {
        files_[name] = std::make_shared<MemoryByteFile>(std::move(bytes));
    }
    const std::vector<std::uint8_t>& bytes(const std::string& name) const {
        return files_.at(name)->bytes();
    }

    std::string currentDirectory() const override { return "/"; }
    Status setCurrentDirectory(const std::string&) override { return Status::success(); }
    std::vector<std::string> drives() const override { return {"/"}; }
    std::string driveOf(const std::string&) const override { return "/"; }
    std::optional<std::vector<DirEntry>> list(const std::string&, Status*) const override {
        std::vector<DirEntry> out;
        for (const auto& entry : files_) out.push_back({entry.first, false});
        return out;
    }
    std::optional<std::string> findFile(const std::string&,
                                        const std::string& name) const override {
        if (files_.count(name)) return name;
        return std::nullopt;
    }
    std::unique_ptr<ByteFile> open(const std::string& path, OpenMode, Status* why) override {
        const auto found = files_.find(path);
        if (found == files_.end()) {
            if (why) *why = Status::failure("No such file or directory");
            return nullptr;
        }
        return std::make_unique<Handle>(found->second);
    }
    std::optional<std::string> copyToTemporary(const std::string&, const std::string&,
                                               Status* why) override {
        if (why) *why = Status::failure("not supported");
        return std::nullopt;
    }
    Status renameNoReplace(const std::string&, const std::string&) override {
        return Status::failure("not supported");
    }
    Status remove(const std::string&) override { return Status::failure("not supported"); }

private:
    // Shares the buffer, so that what one opening wrote the next one reads.
    class Handle final : public ByteFile {
    public:
        explicit Handle(std::shared_ptr<MemoryByteFile> file) : file_(std::move(file)) {}
        std::uint64_t size() const override { return file_->size(); }
        Status read(std::uint64_t offset, std::span<std::uint8_t> out) override {
            return file_->read(offset, out);
        }
        Status write(std::uint64_t offset, std::span<const std::uint8_t> data) override {
            return file_->write(offset, data);
        }
        Status flush() override { return file_->flush(); }

    private:
        std::shared_ptr<MemoryByteFile> file_;
    };

    std::map<std::string, std::shared_ptr<MemoryByteFile>> files_;
};

}  // namespace velkaro::platform::fuzz
