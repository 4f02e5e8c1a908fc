/*
 * Backs fuzz targets with a FileSystem that never touches the disk. One map from bare names to
 * shared buffers is the whole state: a path is cut to its last component, and an opened file reads
 * and writes the buffer found there. A new file gathers its bytes apart from the map and appears
 * in it only once linked. Flushes and directory syncs succeed without doing anything, and the
 * locks are the base class's, which hold nothing.
 */
#pragma once
// A flat file system of named byte buffers for the fuzz targets: open, read
// and write work on the buffers, which keep their size; new files, renames
// and removals work on the names; directories and drives are one, "/".
// Files opened from it stay valid while it lives.

#include <cerrno>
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
    // The name is stored as given, not passed through key(), so it has to be bare: a buffer put as
    // "/a" would not be found by open("/a"), which looks for "a". A name already present gets a
    // new buffer, and files opened earlier keep the old one.
    void put(const std::string& name, std::vector<std::uint8_t> bytes) {
        files_[name] = std::make_shared<MemoryByteFile>(std::move(bytes));
    }
    // Throws std::out_of_range for a name that is not there. The reference points into the buffer,
    // so it must not be used after the file is removed or replaced unless an opened file still
    // holds that buffer.
    const std::vector<std::uint8_t>& bytes(const std::string& name) const {
        return files_.at(name)->bytes();
    }
    std::size_t fileCount() const { return files_.size(); }

    std::string currentDirectory() const override { return "/"; }
    Status setCurrentDirectory(const std::string&) override { return Status::success(); }
    std::vector<std::string> drives() const override { return {"/"}; }
    std::string driveOf(const std::string&) const override { return "/"; }
    std::optional<std::vector<DirEntry>> list(const std::string&, Status*) const override {
        // The map iterates in name order, which gives the sorted listing the interface promises.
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
        const auto found = files_.find(key(path));
        if (found == files_.end()) {
            if (why) *why = Status::failure("No such file or directory", ENOENT);
            return nullptr;
        }
        return std::make_unique<Handle>(found->second);
    }
    std::optional<FileIdentity> identify(const std::string& path, Status* why) const override {
        const auto found = files_.find(key(path));
        if (found == files_.end()) {
            if (why) *why = Status::failure("No such file or directory", ENOENT);
            return std::nullopt;
        }
        FileIdentity id;
        // The buffer's address serves as the inode: it stays the same through a rename and differs
        // between files that exist together. Device and modifiedNs stay 0, so sameStateAs comes
        // down to this address and the size.
        id.inode = reinterpret_cast<std::uintptr_t>(found->second.get());
        id.size = found->second->size();
        id.mode = 0644;
        return id;
    }
    std::unique_ptr<NewFile> create(const std::string&, const std::string&, Status*) override {
        return std::make_unique<Made>(*this);
    }
    Status replace(const std::string& from, const std::string& to) override {
        const auto found = files_.find(key(from));
        if (found == files_.end()) return Status::failure("No such file or directory", ENOENT);
        // The pointer is copied out before the erase, which invalidates `found`. Erasing before
        // storing also lets a file be renamed to its own name without being lost.
        auto file = found->second;
        files_.erase(found);
        files_[key(to)] = std::move(file);
        return Status::success();
    }
    Status syncDirectory(const std::string&) override { return Status::success(); }
    Status remove(const std::string& path) override {
        if (files_.erase(key(path)) == 0) return Status::failure("No such file or directory", ENOENT);
        return Status::success();
    }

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

    // A new file: its bytes, put under a name by link.
    class Made final : public NewFile {
    public:
        explicit Made(MemoryFileSystem& fs) : fs_(fs) {}
        Status write(std::span<const std::uint8_t> data) override {
            bytes_.insert(bytes_.end(), data.begin(), data.end());
            return Status::success();
        }
        Status setAttributes(const FileIdentity&, bool) override { return Status::success(); }
        Status flush() override { return Status::success(); }
        Status link(const std::string& name) override {
            // The check keeps link from replacing a file, since put would overwrite the entry. The
            // bytes are copied, so anything written after this does not reach the named file.
            if (fs_.files_.count(key(name))) return Status::failure("File exists");
            fs_.put(key(name), bytes_);
            return Status::success();
        }

    private:
        MemoryFileSystem& fs_;
        std::vector<std::uint8_t> bytes_;
    };

    // Paths in the one directory, with or without "./" or "/".
    static std::string key(const std::string& path) {
        // With no directories to tell apart, "/a", "./a" and "a" all become "a", and so does
        // "/x/a".
        const std::size_t slash = path.find_last_of('/');
        return slash == std::string::npos ? path : path.substr(slash + 1);
    }

    std::map<std::string, std::shared_ptr<MemoryByteFile>> files_;
};

}  // namespace velkaro::platform::fuzz
