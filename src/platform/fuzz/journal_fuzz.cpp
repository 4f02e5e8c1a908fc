// The journal reader on arbitrary bytes (a file found beside the one being
// loaded). Besides not crashing: whatever it accepts lies inside the file it
// names, in order, each run with as many old bytes as new, and encodes back
// to the very bytes read; and the journal of any two equal-sized halves of
// the input decodes to itself.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "platform/write_journal.hpp"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velkaro::platform;
    const std::span<const std::uint8_t> bytes(data, size);
    if (const auto j = decodeJournal(bytes)) {
        std::uint64_t end = 0;
        for (const JournalRange& r : j->ranges) {
            require(r.offset >= end && !r.oldBytes.empty());
            require(r.oldBytes.size() == r.newBytes.size());
            require(r.offset + r.oldBytes.size() <= j->fileSize);
            end = r.offset + r.oldBytes.size();
        }
        require(encodeJournal(*j) == std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    }
    const std::size_t half = size / 2;
    const WriteJournal made = journalOf(bytes.first(half), bytes.subspan(half, half));
    std::vector<std::uint8_t> rebuilt(bytes.begin(),
                                      bytes.begin() + static_cast<std::ptrdiff_t>(half));
    for (const JournalRange& r : made.ranges) {
        for (std::size_t i = 0; i < r.oldBytes.size(); ++i) {
            require(rebuilt[r.offset + i] == r.oldBytes[i]);
            rebuilt[r.offset + i] = r.newBytes[i];
        }
    }
    require(std::equal(rebuilt.begin(), rebuilt.end(),
                       bytes.begin() + static_cast<std::ptrdiff_t>(half)));
    require(decodeJournal(encodeJournal(made)) == made);
    return 0;
}
