#include "edit/pilot_command.hpp"

#include <limits>

#include "text/numeric_text.hpp"

namespace velkaro::edit {

namespace {

// "Cannot open /long/path/X.PLT: Permission denied" as two lines, so that a
// long path cut at the screen's edge never hides the system's reason.
std::string failure(std::string_view doing, const std::string& name, std::string reason) {
    if (const auto at = reason.rfind(": "); at != std::string::npos) reason.replace(at, 2, ":\r");
    return std::string(doing) + " the pilot file " + name + ":\r" + reason;
}

}  // namespace

PilotLoad loadPilot(platform::FileSystem& fs, const std::string& path, const std::string& name) {
    PilotLoad load;
    platform::Status why;
    if (auto file = fs.open(path, platform::OpenMode::ReadOnly, &why))
        load.record = pilots::readPilot(*file, &why);
    if (!load.record) load.failure = failure("Cannot load", name, why.message);
    return load;
}

std::optional<std::string> savePilot(platform::FileSystem& fs, const std::string& path,
                                     const std::string& name, const pilots::PilotRecord& record) {
    platform::Status status;
    if (auto file = fs.open(path, platform::OpenMode::ReadWrite, &status))
        status = pilots::writePilot(*file, record);
    if (!status) return failure("Cannot save", name, status.message);
    return std::nullopt;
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
