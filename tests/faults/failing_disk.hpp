/*
 * Forwards calls to another file system while one countdown of writes decides when the disk dies.
 * Files that are opened or created come back wrapped, and each wrapper shares the same State as
 * the file system, so the countdown runs across files and can be armed or lifted while some are
 * open. Once it reaches zero, writes, flushes and directory flushes return the armed reason
 * without reaching the inner object, while reads, renames and links still go through. Failing
 * removes is a separate switch that the countdown does not touch.
 */
#pragma once
// A file system whose writes stop working for good after a number of them,
// as on a disk that fills up or dies in the middle of a save: what was
// written before stays written, and putting bytes back fails as well.
// Directory flushes stop with them. Removing files can be made to fail too. Everything else passes
// through.

#include <memory>
#include <string>

#include "platform/file_system.hpp"

namespace velkaro::faults {

class FailingDisk final : public platform::FileSystem {
public:
    // The inner file system is held by reference and must outlive this object.
    explicit FailingDisk(platform::FileSystem& inner) : inner_(inner) {}

    // `successes` more writes pass; every one after them fails with `why`.
    void failWritesAfter(int successes, std::string why) {
        // Changes the shared State in place instead of making a new one, so files already open
        // follow the new limit. Zero makes the very next write fail; a negative number lifts the
        // failure again. The total that writes() returns is not reset.
        state_->writesLeft = successes;
        state_->why = std::move(why);
    }
    // The text doubles as the switch: a non-empty reason makes removes fail from now on, an empty
    // one lets them through again.
    void failRemoves(std::string why) { removeWhy_ = std::move(why); }
    // Attempts since construction, refused ones included, over opened and created files together.
    // To count the writes of one command, take the difference before and after it.
    int writes() const { return state_->writes; }

    std::string currentDirectory() const override { return inner_.currentDirectory(); }
    platform::Status setCurrentDirectory(const std::string& path) override {
        return inner_.setCurrentDirectory(path);
    }
    std::vector<std::string> drives() const override { return inner_.drives(); }
    std::string driveOf(const std::string& path) const override { return inner_.driveOf(path); }
    std::optional<std::vector<platform::DirEntry>> list(const std::string& directory,
                                                        platform::Status* why) const override {
        return inner_.list(directory, why);
    }
    std::optional<std::string> findFile(const std::string& directory,
                                        const std::string& name) const override {
        return inner_.findFile(directory, name);
    }
    std::unique_ptr<platform::ByteFile> open(const std::string& path, platform::OpenMode mode,
                                             platform::Status* why) override {
        // Opening takes nothing from the countdown. When the inner open fails, its null result and
        // its status are passed on unchanged.
        auto file = inner_.open(path, mode, why);
        if (!file) return nullptr;
        return std::make_unique<File>(std::move(file), state_);
    }
    std::optional<platform::FileIdentity> identify(const std::string& path,
                                                   platform::Status* why) const override {
        return inner_.identify(path, why);
    }
    std::unique_ptr<platform::NewFile> create(const std::string& directory,
                                              const std::string& forName,
                                              platform::Status* why) override {
        // Creating takes nothing from the countdown either, so a new file can still appear after
        // the writes have stopped, and it is the first write to it that fails.
        auto file = inner_.create(directory, forName, why);
        if (!file) return nullptr;
        return std::make_unique<New>(std::move(file), state_);
    }
    std::unique_ptr<platform::FileLock> lockForWriting(const std::string& path,
                                                       platform::Status* why) override {
        return inner_.lockForWriting(path, why);
    }
    std::unique_ptr<platform::FileLock> lockForReading(const std::string& path,
                                                       platform::Status* why) override {
        return inner_.lockForReading(path, why);
    }
    platform::Status replace(const std::string& from, const std::string& to) override {
        return inner_.replace(from, to);
    }
    platform::Status syncDirectory(const std::string& directory) override {
        // Looks at the counter without lowering it, as the flushes of the wrapped files do. After
        // failWritesAfter(3, ...) the third write brings it to 0, so a flush right after that
        // write already fails, before a fourth write is tried.
        if (state_->writesLeft == 0) return platform::Status::failure(state_->why);
        return inner_.syncDirectory(directory);
    }
    platform::Status remove(const std::string& path) override {
        if (!removeWhy_.empty()) return platform::Status::failure(removeWhy_);
        return inner_.remove(path);
    }

private:
    struct State {
        int writesLeft = -1;  // -1: writes never fail
        int writes = 0;
        std::string why;

        // Counts a write; the failure when writes have stopped.
        std::optional<platform::Status> take() {
            // Counted before the test, so a refused write is in the total too. With writesLeft at
            // 2, two calls lower it to 1 and then 0 and pass; the third finds 0 and fails, and
            // since 0 is never lowered, so does each one after it. At -1 neither test matches and
            // nothing changes.
            ++writes;
            if (writesLeft == 0) return platform::Status::failure(why);
            if (writesLeft > 0) --writesLeft;
            return std::nullopt;
        }
    };

    class New final : public platform::NewFile {
    public:
        New(std::unique_ptr<platform::NewFile> inner, std::shared_ptr<State> state)
            : inner_(std::move(inner)), state_(std::move(state)) {}
        platform::Status write(std::span<const std::uint8_t> data) override {
            // A refused write returns before the inner file is touched, so none of its bytes
            // arrive. A torn file therefore comes from stopping between two writes, not within a
            // refused one.
            if (auto fault = state_->take()) return *fault;
            return inner_->write(data);
        }
        platform::Status setAttributes(const platform::FileIdentity& like, bool keep) override {
            return inner_->setAttributes(like, keep);
        }
        platform::Status flush() override {
            if (state_->writesLeft == 0) return platform::Status::failure(state_->why);
            return inner_->flush();
        }
        platform::Status link(const std::string& name) override { return inner_->link(name); }
        platform::Status copyExtendedAttributes(const std::string& from) override {
            return inner_->copyExtendedAttributes(from);
        }

    private:
        std::unique_ptr<platform::NewFile> inner_;
        std::shared_ptr<State> state_;
    };

    class File final : public platform::ByteFile {
    public:
        File(std::unique_ptr<platform::ByteFile> inner, std::shared_ptr<State> state)
            : inner_(std::move(inner)), state_(std::move(state)) {}
        std::uint64_t size() const override { return inner_->size(); }
        platform::Status read(std::uint64_t offset, std::span<std::uint8_t> out) override {
            return inner_->read(offset, out);
        }
        platform::Status write(std::uint64_t offset, std::span<const std::uint8_t> data) override {
            if (auto fault = state_->take()) return *fault;
            return inner_->write(offset, data);
        }
        platform::Status flush() override {
            if (state_->writesLeft == 0) return platform::Status::failure(state_->why);
            return inner_->flush();
        }

    private:
        std::unique_ptr<platform::ByteFile> inner_;
        std::shared_ptr<State> state_;
    };

    platform::FileSystem& inner_;
    // Shared with each File and New handed out, which keeps the counter alive for them even if
    // this object goes first.
    std::shared_ptr<State> state_ = std::make_shared<State>();
    std::string removeWhy_;
};

}  // namespace velkaro::faults
