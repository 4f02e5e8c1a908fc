#pragma once
// The screens of the whole-program scenario, for the ncurses reference
// program to show: written by velkaro-bench-frames from the headless
// application, read by velkaro-ncurses-ref. Each frame holds the key that
// brings it up (none for the first), the cursor and 80x25 cells already in
// terminal colours (256-colour palette numbers).
//
// Layout, little-endian: "VKF1", u32 frame count; per frame: u32 trigger
// (a character, or kKeyCodeFlag | a curses key code, 0 for none), i32 cursor
// row and column (-1 for no cursor), then rows x cols cells of u32 character,
// u8 text colour, u8 background colour.

#include <array>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

namespace velkaro::bench {

inline constexpr int kFrameRows = 25;
inline constexpr int kFrameCols = 80;
inline constexpr std::uint32_t kKeyCodeFlag = 0x80000000u;

struct FrameCell {
    char32_t ch = U' ';
    std::uint8_t fg = 0;
    std::uint8_t bg = 0;
};

struct Frame {
    std::uint32_t trigger = 0;
    int cursorRow = -1;
    int cursorCol = -1;
    std::vector<FrameCell> cells = std::vector<FrameCell>(kFrameRows * kFrameCols);
};

namespace framefile {

inline void putU32(std::FILE* f, std::uint32_t v) {
    const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                static_cast<unsigned char>(v >> 16),
                                static_cast<unsigned char>(v >> 24)};
    std::fwrite(b, 1, 4, f);
}

inline bool getU32(std::FILE* f, std::uint32_t& v) {
    unsigned char b[4];
    if (std::fread(b, 1, 4, f) != 4) return false;
    v = std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 |
        std::uint32_t{b[3]} << 24;
    return true;
}

}  // namespace framefile

inline bool writeFrames(const char* path, const std::vector<Frame>& frames) {
    std::FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    std::fwrite("VKF1", 1, 4, f);
    framefile::putU32(f, static_cast<std::uint32_t>(frames.size()));
    for (const Frame& fr : frames) {
        framefile::putU32(f, fr.trigger);
        framefile::putU32(f, static_cast<std::uint32_t>(fr.cursorRow));
        framefile::putU32(f, static_cast<std::uint32_t>(fr.cursorCol));
        for (const FrameCell& c : fr.cells) {
            framefile::putU32(f, static_cast<std::uint32_t>(c.ch));
            std::fputc(c.fg, f);
            std::fputc(c.bg, f);
        }
    }
    return std::fclose(f) == 0;
}

// Reads frames one at a time, as they are needed: the reference program
// holds one frame, not the file.
class FrameReader {
public:
    FrameReader() = default;
    FrameReader(const FrameReader&) = delete;
    FrameReader& operator=(const FrameReader&) = delete;
    ~FrameReader() {
        if (f_) std::fclose(f_);
    }

    bool open(const char* path) {
        f_ = std::fopen(path, "rb");
        char magic[4];
        std::uint32_t count = 0;
        if (!f_ || std::fread(magic, 1, 4, f_) != 4 || std::string_view(magic, 4) != "VKF1" ||
            !framefile::getU32(f_, count) || count == 0)
            return false;
        count_ = static_cast<int>(count);
        return true;
    }
    int count() const { return count_; }

    std::uint32_t trigger(int index) {
        std::uint32_t t = 0;
        if (!seek(index) || !framefile::getU32(f_, t)) return 0;
        return t;
    }

    bool read(int index, Frame& out) {
        if (!seek(index) || std::fread(buffer_.data(), 1, buffer_.size(), f_) != buffer_.size())
            return false;
        const unsigned char* b = buffer_.data();
        auto u32 = [&b] {
            const std::uint32_t v = std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 |
                                    std::uint32_t{b[2]} << 16 | std::uint32_t{b[3]} << 24;
            b += 4;
            return v;
        };
        out.trigger = u32();
        out.cursorRow = static_cast<int>(u32());
        out.cursorCol = static_cast<int>(u32());
        for (FrameCell& c : out.cells) {
            c.ch = static_cast<char32_t>(u32());
            c.fg = b[0];
            c.bg = b[1];
            b += 2;
        }
        return true;
    }

private:
    static constexpr long kFrameBytes = 12 + 6L * kFrameRows * kFrameCols;

    bool seek(int index) {
        return f_ && index >= 0 && index < count_ &&
               std::fseek(f_, 8 + kFrameBytes * index, SEEK_SET) == 0;
    }

    std::FILE* f_ = nullptr;
    int count_ = 0;
    std::array<unsigned char, kFrameBytes> buffer_{};
};

}  // namespace velkaro::bench
