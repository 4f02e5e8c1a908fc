#include "edit/pilot_command.hpp"

#include <limits>

#include "edit/disk_checks.hpp"
#include "edit/file_writes.hpp"
#include "platform/memory_byte_file.hpp"
#include "text/numeric_text.hpp"

namespace velkaro::edit {

namespace {

// "Cannot open /long/path/X.PLT: Permission denied" as two lines, so that a
// long path cut at the screen's edge never hides the system's reason.
std::string failure(std::string_view doing, const std::string& name, std::string reason) {
    if (const auto at = reason.rfind(": "); at != std::string::npos) reason.replace(at, 2, ":\r");
    return std::string(doing) + " the pilot file " + name + ":\r" + reason;
}

// What a stopped save left is put right first; the message when the file
// cannot be dealt with. `note` gets what the user should know.
std::optional<std::string> recovered(platform::FileSystem& fs, const std::string& path,
                                     std::string_view doing, const std::string& name,
                                     std::string* note,
                                     std::unique_ptr<platform::FileLock>& reading) {
    platform::Status failed;
    std::string told = recoverFile(fs, path, failed, &reading);
    if (note) *note = std::move(told);
    if (failed) return std::nullopt;
    if (failed.error == platform::kFileBusy)
        return std::string(doing) + " the pilot file " + name + ":\r" + busyText(name);
    return failure(doing, name, failed.message);
}

}  // namespace

PilotLoad loadPilot(platform::FileSystem& fs, const std::string& path, const std::string& name) {
    PilotLoad load;
    std::unique_ptr<platform::FileLock> reading;
    if (auto refused = recovered(fs, path, "Cannot load", name, &load.note, reading)) {
        load.failure = *refused;
        return load;
    }
    platform::Status why;
    // Noted before the read: a change in between makes a save ask, never the other way.
    load.identity = fs.identify(path);
    if (auto file = fs.open(path, platform::OpenMode::ReadOnly, &why))
        load.record = pilots::readPilot(*file, &why);
    if (!load.record) load.failure = failure("Cannot load", name, why.message);
    return load;
}

std::optional<std::string> savePilot(platform::FileSystem& fs, const std::string& path,
                                     const std::string& name, const pilots::PilotRecord& record,
                                     const platform::FileIdentity* accepted) {
    std::string note;
    std::unique_ptr<platform::FileLock> reading;
    if (auto refused = recovered(fs, path, "Cannot save", name, &note, reading)) return refused;
    // Old bytes put back just now make a state of this program's own.
    if (!note.empty()) accepted = nullptr;
    platform::Status status;
    const std::optional<platform::FileIdentity> readAs =
        accepted ? std::optional(*accepted) : fs.identify(path, &status);
    std::optional<platform::MemoryByteFile> whole;
    if (auto file = readAs ? fs.open(path, platform::OpenMode::ReadOnly, &status) : nullptr) {
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file->size()));
        status = file->read(0, bytes);
        if (status) whole.emplace(std::move(bytes));
    }
    reading.reset();  // the write takes the write lock
    // Bytes 1 to 9 of the file as read, everything else as it was.
    if (whole) status = pilots::writePilot(*whole, record);
    if (!status) return failure("Cannot save", name, status.message);
    const platform::WriteOutcome out = writeInPlace(fs, path, whole->bytes(), &*readAs);
    if (out.ok()) return std::nullopt;
    if (out.refused == platform::Refusal::Busy)
        return "Cannot save the pilot file " + name + ":\r" + busyText(name) +
               "\rNothing was changed in the file.";
    return failure("Cannot save", name, out.status.message) +
           platform::afterFailedWrite(out, "\rNothing was changed in the file.");
}

bool pilotChangedOnDisk(platform::FileSystem& fs, const std::string& path,
                        const std::optional<platform::FileIdentity>& loaded,
                        std::optional<platform::FileIdentity>& seen) {
    seen = fs.identify(path);
    return seen && loaded && !seen->sameStateAs(*loaded);
}

std::string scoreText(std::int32_t score) {
    const std::string digits = std::to_string(score);
    return score >= 0 ? " " + digits : digits;
}

std::int32_t scoreOf(std::string_view text) {
    using Limits = std::numeric_limits<std::int32_t>;
    return static_cast<std::int32_t>(
        text::toLimitedInteger(text::NumericValue(text), Limits::min(), Limits::max()));
}

}  // namespace velkaro::edit
