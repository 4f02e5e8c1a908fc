/*
 * Compares two images of a file into a list of differing runs, turns that list into bytes and
 * back, and tells from a file's present contents which image it holds. Encoding and decoding share
 * one field order of little-endian 64-bit numbers, written by put64 and taken back by Cursor, with
 * a checksum as the last eight bytes. matchJournal relies on ranges lying inside fileSize, which
 * journalOf produces and decodeJournal enforces.
 */
#include "platform/write_journal.hpp"

#include <algorithm>
#include <string_view>

namespace velkaro::platform {

namespace {

constexpr std::string_view kMagic = "VELKARO WRITE JOURNAL 2\n";
// Runs closer than this are one range: fewer writes, a smaller journal.
constexpr std::size_t kJoinGap = 16;

// Each byte is mixed in before the multiplication, so order counts as well as content. The result
// is stored in journals: with another constant, existing ones would no longer decode or match.
std::uint64_t checksum(std::span<const std::uint8_t> bytes) {
    std::uint64_t h = 0xCBF29CE484222325ull;  // FNV-1a
    for (std::uint8_t b : bytes) {
        h ^= b;
        h *= 0x100000001B3ull;
    }
    return h;
}

// Lowest byte first whatever the machine's own order: 0x0102 goes out as 02 01 and six zeros.
void put64(std::vector<std::uint8_t>& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Reads forward through borrowed bytes, which must outlive it. at_ never passes the end, so the
// size minus at_ cannot wrap, and a failed read leaves both the position and the output as they
// were.
class Cursor {
public:
    explicit Cursor(std::span<const std::uint8_t> b) : b_(b) {}
    bool u64(std::uint64_t& v) {
        if (b_.size() - at_ < 8) return false;
        v = 0;
        for (int i = 0; i < 8; ++i)
            v |= std::uint64_t{b_[at_ + static_cast<std::size_t>(i)]} << (8 * i);
        at_ += 8;
        return true;
    }
    bool bytes(std::uint64_t n, std::vector<std::uint8_t>& out) {
        // Compared with what is left, not as at_ + n, which a huge n could wrap round to a small
        // number.
        if (b_.size() - at_ < n) return false;
        out.assign(b_.begin() + static_cast<std::ptrdiff_t>(at_),
                   b_.begin() + static_cast<std::ptrdiff_t>(at_ + n));
        at_ += static_cast<std::size_t>(n);
        return true;
    }
    std::size_t at() const { return at_; }

private:
    std::span<const std::uint8_t> b_;
    std::size_t at_ = 0;
};

}  // namespace

WriteJournal journalOf(std::span<const std::uint8_t> before, std::span<const std::uint8_t> after) {
    WriteJournal j;
    j.fileSize = before.size();
    j.beforeSum = checksum(before);
    j.afterSum = checksum(after);
    const std::size_t n = std::min(before.size(), after.size());
    std::size_t i = 0;
    while (i < n) {
        if (before[i] == after[i]) {
            ++i;
            continue;
        }
        // end is one past the last differing byte, same the count of equal bytes since. With
        // differences at 0 and 16, the 15 equal bytes between them stay inside one range of 17;
        // with the second at 17, sixteen equal bytes stop the scan and two ranges of one byte
        // result.
        std::size_t end = i + 1, same = 0;
        for (std::size_t k = end; k < n && same < kJoinGap; ++k) {
            if (before[k] == after[k]) {
                ++same;
            } else {
                same = 0;
                end = k + 1;
            }
        }
        JournalRange r;
        r.offset = i;
        r.oldBytes.assign(before.begin() + static_cast<std::ptrdiff_t>(i),
                          before.begin() + static_cast<std::ptrdiff_t>(end));
        r.newBytes.assign(after.begin() + static_cast<std::ptrdiff_t>(i),
                          after.begin() + static_cast<std::ptrdiff_t>(end));
        j.ranges.push_back(std::move(r));
        i = end;
    }
    return j;
}

std::vector<std::uint8_t> encodeJournal(const WriteJournal& journal) {
    std::vector<std::uint8_t> out(kMagic.begin(), kMagic.end());
    put64(out, journal.device);
    put64(out, journal.inode);
    put64(out, static_cast<std::uint64_t>(journal.bornNs));
    put64(out, journal.fileSize);
    put64(out, journal.beforeSum);
    put64(out, journal.afterSum);
    put64(out, journal.ranges.size());
    for (const JournalRange& r : journal.ranges) {
        put64(out, r.offset);
        // One length serves both runs, so newBytes must be as long as oldBytes or the decoder
        // loses its place.
        put64(out, r.oldBytes.size());
        out.insert(out.end(), r.oldBytes.begin(), r.oldBytes.end());
        out.insert(out.end(), r.newBytes.begin(), r.newBytes.end());
    }
    // The argument is computed before put64 appends anything, so the sum covers all that precedes
    // it, the magic included.
    put64(out, checksum(out));
    return out;
}

std::optional<WriteJournal> decodeJournal(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kMagic.size() + 8 ||
        !std::equal(kMagic.begin(), kMagic.end(), bytes.begin(),
                    [](char c, std::uint8_t b) { return static_cast<std::uint8_t>(c) == b; }))
        return std::nullopt;
    const auto body = bytes.first(bytes.size() - 8);
    Cursor tail(bytes.last(8));
    std::uint64_t sum = 0;
    // Checked before any field is parsed, so damaged counts and lengths do not get to steer the
    // loop below.
    if (!tail.u64(sum) || sum != checksum(body)) return std::nullopt;

    Cursor c(body.subspan(kMagic.size()));
    WriteJournal j;
    std::uint64_t count = 0;
    std::uint64_t born = 0;
    if (!c.u64(j.device) || !c.u64(j.inode) || !c.u64(born) || !c.u64(j.fileSize) ||
        !c.u64(j.beforeSum) || !c.u64(j.afterSum) || !c.u64(count))
        return std::nullopt;
    j.bornNs = static_cast<std::int64_t>(born);
    std::uint64_t end = 0;
    for (std::uint64_t k = 0; k < count; ++k) {
        JournalRange r;
        std::uint64_t length = 0;
        // A range starts at or after the end of the one before, is not empty and lies inside the
        // file. The offset is tested before the subtraction, which could otherwise wrap: in a file
        // of 100 bytes, offset 90 allows a length of 10 at most.
        if (!c.u64(r.offset) || !c.u64(length) || r.offset < end || length == 0 ||
            r.offset > j.fileSize || length > j.fileSize - r.offset ||
            !c.bytes(length, r.oldBytes) || !c.bytes(length, r.newBytes))
            return std::nullopt;
        end = r.offset + length;
        j.ranges.push_back(std::move(r));
    }
    if (c.at() != body.size() - kMagic.size()) return std::nullopt;
    return j;
}

JournalMatch matchJournal(const WriteJournal& journal, std::span<const std::uint8_t> file) {
    if (file.size() != journal.fileSize) return JournalMatch::Other;
    bool allOld = true, allNew = true;
    // The file with every range's old bytes: as the write found it, when
    // every range holds one of its two runs and nothing else changed.
    std::vector<std::uint8_t> asBefore(file.begin(), file.end());
    for (const JournalRange& r : journal.ranges) {
        const auto now = file.subspan(static_cast<std::size_t>(r.offset), r.oldBytes.size());
        const bool old = std::equal(now.begin(), now.end(), r.oldBytes.begin());
        const bool made = std::equal(now.begin(), now.end(), r.newBytes.begin());
        if (!old && !made) return JournalMatch::Other;
        allOld = allOld && old;
        allNew = allNew && made;
        std::copy(r.oldBytes.begin(), r.oldBytes.end(),
                  asBefore.begin() + static_cast<std::ptrdiff_t>(r.offset));
    }
    // The loop looks inside the ranges only; a change anywhere else shows up here.
    if (checksum(asBefore) != journal.beforeSum) return JournalMatch::Other;
    // With no ranges both flags are still true, and the answer is Old.
    if (allOld) return JournalMatch::Old;
    if (allNew) return checksum(file) == journal.afterSum ? JournalMatch::New : JournalMatch::Other;
    return JournalMatch::Torn;
}

std::string journalNameFor(const std::string& name) { return "." + name + ".velkaro-journal"; }

}  // namespace velkaro::platform
