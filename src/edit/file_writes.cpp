/*
 * Passes both whole-file writes, over an existing path or into a new file, straight to the
 * platform's durable-write functions. No check or message is added here, and a failure shows only
 * in the returned outcome, which callers must test.
 */
#include "edit/file_writes.hpp"

namespace velkaro::edit {

platform::WriteOutcome writeInPlace(platform::FileSystem& fs, const std::string& path,
                                    std::span<const std::uint8_t> contents,
                                    const platform::FileIdentity* readAs) {
    return platform::replaceContents(fs, path, contents, readAs);
}

platform::WriteOutcome writeNewFile(platform::FileSystem& fs, const std::string& directory,
                                    const std::string& name, std::span<const std::uint8_t> contents,
                                    const platform::FileIdentity& like) {
    return platform::createWithContents(fs, directory, name, contents, like);
}

}  // namespace velkaro::edit
