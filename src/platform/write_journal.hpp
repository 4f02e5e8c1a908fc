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
    // The file written: the same one whatever name it is reached by.
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t bornNs = 0;  // 0: not known
    std::uint64_t fileSize = 0;
    // Checksums of the whole file before and after the write.
    std::uint64_t beforeSum = 0;
    std::uint64_t afterSum = 0;
    std::vector<JournalRange> ranges;  // in increasing order, not overlapping

    bool operator==(const WriteJournal&) const = default;
};

// The runs where `before` and `after` (of equal size) differ; runs closer
// than a few bytes are joined. The file's identity is left for the caller.
WriteJournal journalOf(std::span<const std::uint8_t> before, std::span<const std::uint8_t> after);

// What a file holds compared with its journal.
enum class JournalMatch {
    Old,    // every range its old bytes: the file as before the write
    New,    // every range its new bytes: the file as the write left it
    Torn,   // some ranges old, the others new, the rest as before
    Other,  // anything else: the file changed after the write, or another one
};
JournalMatch matchJournal(const WriteJournal& journal, std::span<const std::uint8_t> file);

std::vector<std::uint8_t> encodeJournal(const WriteJournal& journal);
// Nothing for bytes that are not a whole journal (cut short, damaged).
std::optional<WriteJournal> decodeJournal(std::span<const std::uint8_t> bytes);

// The journal beside the file `name`: ".NAME.velkaro-journal".
std::string journalNameFor(const std::string& name);

}  // namespace velkaro::platform
