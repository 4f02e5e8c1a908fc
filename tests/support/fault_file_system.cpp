/*
 * Wraps another file system so that a test can make chosen operations fail. Operations that have
 * an Op first ask Faults::take(), which counts the call and either returns the failure to report
 * or lets the call go on to the inner object. open() and create() wrap what they return, so reads,
 * writes and the steps of a new file pass the same check. The file system and its wrapped files
 * share one Faults object, so a plan set after a file was opened still applies to it.
 */
#include "support/fault_file_system.hpp"

#include <optional>

namespace velkaro::testsupport {

using platform::Status;

// Plans and counters have one slot per Op, not per file: with failAfter(Op::Read, 1) and two files
// open, one read of either passes and the next read of either fails.
struct FaultFileSystem::Faults {
    struct Plan {
        int passesLeft = -1;  // -1: no fault planned
        bool always = false;
        bool staysFailing = false;  // the planned failure turns into `always`
        std::string message;
        int error = 0;
        int calls = 0;
        int failures = 0;
    };
    // Indexed by the number of the Op, so kOpCount has to grow with the enum.
    std::array<Plan, kOpCount> plans;

    // Counts the call; the failure to report if this call is to fail.
    std::optional<Status> take(Op op) {
        Plan& plan = plans[static_cast<std::size_t>(op)];
        ++plan.calls;
        // Checked before the countdown, so a countdown left over from failAfter() has no effect
        // once failAlways() is set.
        if (plan.always) {
            ++plan.failures;
            return Status::failure(plan.message, plan.error);
        }
        if (plan.passesLeft < 0) {
            return std::nullopt;
        }
        // With failAfter(op, 2) this goes from 2 to 1 to 0 on two passing calls, and the third
        // call falls through to the failure below.
        if (plan.passesLeft > 0) {
            --plan.passesLeft;
            return std::nullopt;
        }
        // Spends the plan before reporting: a single failure goes back to -1 and later calls pass,
        // while one set by failFrom() turns into `always` and catches the next call above.
        plan.passesLeft = -1;
        plan.always = plan.staysFailing;
        ++plan.failures;
        return Status::failure(plan.message, plan.error);
    }
};

namespace {

class FaultByteFile final : public platform::ByteFile {
public:
    FaultByteFile(std::unique_ptr<platform::ByteFile> inner,
                  std::shared_ptr<FaultFileSystem::Faults> faults)
        : inner_(std::move(inner)), faults_(std::move(faults)) {}

    // Has no Op, so it is neither counted nor made to fail.
    std::uint64_t size() const override { return inner_->size(); }

    Status read(std::uint64_t offset, std::span<std::uint8_t> out) override {
        if (auto fault = faults_->take(Op::Read)) return *fault;
        return inner_->read(offset, out);
    }
    Status write(std::uint64_t offset, std::span<const std::uint8_t> data) override {
        // The failure comes instead of the inner write, so the file keeps its old bytes; a
        // half-done write is not imitated.
        if (auto fault = faults_->take(Op::Write)) return *fault;
        return inner_->write(offset, data);
    }
    Status flush() override {
        if (auto fault = faults_->take(Op::Flush)) return *fault;
        return inner_->flush();
    }

private:
    std::unique_ptr<platform::ByteFile> inner_;
    std::shared_ptr<FaultFileSystem::Faults> faults_;
};

class FaultNewFile final : public platform::NewFile {
public:
    FaultNewFile(std::unique_ptr<platform::NewFile> inner,
                 std::shared_ptr<FaultFileSystem::Faults> faults)
        : inner_(std::move(inner)), faults_(std::move(faults)) {}

    Status write(std::span<const std::uint8_t> data) override {
        // Counted as Append, so a plan for Op::Write leaves new files alone.
        if (auto fault = faults_->take(Op::Append)) return *fault;
        return inner_->write(data);
    }
    Status setAttributes(const platform::FileIdentity& like, bool keepOwner) override {
        if (auto fault = faults_->take(Op::SetAttributes)) return *fault;
        return inner_->setAttributes(like, keepOwner);
    }
    Status flush() override {
        // Same slot as the flush of an opened file: flushes of both kinds use up one countdown.
        if (auto fault = faults_->take(Op::Flush)) return *fault;
        return inner_->flush();
    }
    Status link(const std::string& name) override {
        if (auto fault = faults_->take(Op::Link)) return *fault;
        return inner_->link(name);
    }
    Status copyExtendedAttributes(const std::string& from) override {
        if (auto fault = faults_->take(Op::CopyAttributes)) return *fault;
        return inner_->copyExtendedAttributes(from);
    }

private:
    std::unique_ptr<platform::NewFile> inner_;
    std::shared_ptr<FaultFileSystem::Faults> faults_;
};

}  // namespace

FaultFileSystem::FaultFileSystem(platform::FileSystem& inner)
    : inner_(inner), faults_(std::make_shared<Faults>()) {}

void FaultFileSystem::failAfter(Op op, int successes, std::string message, int error) {
    Faults::Plan& plan = faults_->plans[static_cast<std::size_t>(op)];
    plan.always = false;
    plan.staysFailing = false;
    // A negative number counts as 0, as -1 in the slot would mean that no fault is planned.
    plan.passesLeft = successes < 0 ? 0 : successes;
    plan.message = std::move(message);
    plan.error = error;
}

void FaultFileSystem::failFrom(Op op, int successes, std::string message) {
    // Has to come first, since failAfter() sets staysFailing to false. The error number stays at
    // its default of 0.
    failAfter(op, successes, std::move(message));
    faults_->plans[static_cast<std::size_t>(op)].staysFailing = true;
}

void FaultFileSystem::failAlways(Op op, std::string message) {
    Faults::Plan& plan = faults_->plans[static_cast<std::size_t>(op)];
    plan.always = true;
    plan.message = std::move(message);
    plan.error = 0;
}

// Message and error may stay: a new plan writes both before take() can read them.
void FaultFileSystem::clear() {
    for (Faults::Plan& plan : faults_->plans) {
        plan.always = false;
        plan.staysFailing = false;
        plan.passesLeft = -1;
    }
}

int FaultFileSystem::calls(Op op) const {
    return faults_->plans[static_cast<std::size_t>(op)].calls;
}

int FaultFileSystem::failures(Op op) const {
    return faults_->plans[static_cast<std::size_t>(op)].failures;
}

// Passed on uncounted, like drives(), driveOf() and findFile(), which have no Op either.
std::string FaultFileSystem::currentDirectory() const { return inner_.currentDirectory(); }

Status FaultFileSystem::setCurrentDirectory(const std::string& path) {
    if (auto fault = faults_->take(Op::SetCurrentDirectory)) return *fault;
    return inner_.setCurrentDirectory(path);
}

std::vector<std::string> FaultFileSystem::drives() const { return inner_.drives(); }

std::string FaultFileSystem::driveOf(const std::string& path) const { return inner_.driveOf(path); }

std::optional<std::vector<platform::DirEntry>> FaultFileSystem::list(const std::string& directory,
                                                                     Status* why) const {
    // take() may count inside a const method because faults_ points to a Faults that is not itself
    // const.
    if (auto fault = faults_->take(Op::List)) {
        if (why) *why = *fault;
        return std::nullopt;
    }
    return inner_.list(directory, why);
}

std::optional<std::string> FaultFileSystem::findFile(const std::string& directory,
                                                     const std::string& name) const {
    return inner_.findFile(directory, name);
}

std::unique_ptr<platform::ByteFile> FaultFileSystem::open(const std::string& path,
                                                          platform::OpenMode mode, Status* why) {
    if (auto fault = faults_->take(Op::Open)) {
        if (why) *why = *fault;
        return nullptr;
    }
    std::unique_ptr<platform::ByteFile> file = inner_.open(path, mode, why);
    // A null from the inner file system is handed on as it is; wrapped, it would look like an
    // opened file and crash on first use.
    if (!file) {
        return nullptr;
    }
    return std::make_unique<FaultByteFile>(std::move(file), faults_);
}

std::optional<platform::FileIdentity> FaultFileSystem::identify(const std::string& path,
                                                                Status* why) const {
    if (auto fault = faults_->take(Op::Identify)) {
        if (why) *why = *fault;
        return std::nullopt;
    }
    return inner_.identify(path, why);
}

std::unique_ptr<platform::NewFile> FaultFileSystem::create(const std::string& directory,
                                                           const std::string& forName,
                                                           Status* why) {
    if (auto fault = faults_->take(Op::Create)) {
        if (why) *why = *fault;
        return nullptr;
    }
    std::unique_ptr<platform::NewFile> file = inner_.create(directory, forName, why);
    if (!file) return nullptr;
    return std::make_unique<FaultNewFile>(std::move(file), faults_);
}

std::unique_ptr<platform::FileLock> FaultFileSystem::lockForWriting(const std::string& path,
                                                                    Status* why) {
    if (auto fault = faults_->take(Op::Lock)) {
        if (why) *why = *fault;
        return nullptr;
    }
    return inner_.lockForWriting(path, why);
}

std::unique_ptr<platform::FileLock> FaultFileSystem::lockForReading(const std::string& path,
                                                                    Status* why) {
    // Op::Lock covers the write lock alone, so a plan for it leaves read locks untouched and
    // uncounted.
    return inner_.lockForReading(path, why);
}

Status FaultFileSystem::replace(const std::string& from, const std::string& to) {
    if (auto fault = faults_->take(Op::Replace)) return *fault;
    return inner_.replace(from, to);
}

Status FaultFileSystem::syncDirectory(const std::string& directory) {
    // Has to stand before the fault check, or a flush made to fail would be missing from the list.
    synced_.push_back(directory);
    if (auto fault = faults_->take(Op::SyncDirectory)) return *fault;
    return inner_.syncDirectory(directory);
}

Status FaultFileSystem::remove(const std::string& path) {
    if (auto fault = faults_->take(Op::Remove)) return *fault;
    return inner_.remove(path);
}

}  // namespace velkaro::testsupport
