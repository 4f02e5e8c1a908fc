#pragma once
// The journal of a write in place: for each run of bytes the write changes,
// its offset, its old bytes and its new bytes, with a checksum over it all.
// It is made durable before the first byte of the file changes, so that a
// file found beside it can be put back as it was.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace velkaro::platform {

struct JournalRange {
    std::uint64_t offset = 0;
    std::vector<std::uint8_t> oldBytes;
    std::vector<std::uint8_t> newBytes;  // as long as oldBytes

    bool operator==(const JournalRange&) const = default;
};

struct WriteJournal {
    std::uint64_t fileSize = 0;
    std::vector<JournalRange> ranges;  // in increasing order, not overlapping

    bool operator==(const WriteJournal&) const = default;
};

// The runs where `before` and `after` (of equal size) differ; runs closer
// than a few bytes are joined.
WriteJournal journalOf(std::span<const std::uint8_t> before, std::span<const std::uint8_t> after);

std::vector<std::uint8_t> encodeJournal(const WriteJournal& journal);
// Nothing for bytes that are not a whole journal (cut short, damaged).
std::optional<WriteJournal> decodeJournal(std::span<const std::uint8_t> bytes);

// The journal beside the file `name`: ".NAME.velkaro-journal".
std::string journalNameFor(const std::string& name);

}  // namespace velkaro::platform
