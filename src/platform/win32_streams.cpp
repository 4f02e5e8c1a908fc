// The streams of platform/streams.hpp over Windows handles: bytes as they
// are (no CR added or taken away, as the C library's text mode would), the
// system's cause of a failure kept.

#include <windows.h>

#include <algorithm>
#include <system_error>

#include "platform/streams.hpp"
#include "platform/win32_text.hpp"

namespace velkaro::platform {

namespace {

// A pipe whose writer is gone has ended.
bool endOfInput(DWORD error) { return error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF; }

// Reads `h` to its end, or until `text` holds `limit` + 1 bytes; the
// Windows error, or 0.
DWORD readAll(HANDLE h, std::size_t limit, std::string& text) {
    constexpr std::size_t kChunk = 64 * 1024;
    while (text.size() <= limit) {
        const std::size_t at = text.size();
        const std::size_t want = std::min(kChunk, limit + 1 - at);
        text.resize(at + want);
        DWORD got = 0;
        if (!::ReadFile(h, text.data() + at, static_cast<DWORD>(want), &got, nullptr)) {
            text.resize(at);
            const DWORD error = ::GetLastError();
            return endOfInput(error) ? 0 : error;
        }
        text.resize(at + got);
        if (got == 0) break;
    }
    return 0;
}

[[noreturn]] void throwFor(DWORD error) {
    throw std::system_error(error == ERROR_NO_DATA ? EPIPE : win32::errnoOf(error),
                            std::generic_category());
}

class HandleInput : public std::streambuf {
public:
    explicit HandleInput(DWORD which) : which_(which) {}

protected:
    int_type underflow() override {
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        DWORD got = 0;
        if (!::ReadFile(::GetStdHandle(which_), buffer_, sizeof buffer_, &got, nullptr)) {
            const DWORD error = ::GetLastError();
            if (endOfInput(error)) return traits_type::eof();
            throwFor(error);
        }
        if (got == 0) return traits_type::eof();
        setg(buffer_, buffer_, buffer_ + got);
        return traits_type::to_int_type(*gptr());
    }

private:
    DWORD which_;
    char buffer_[64 * 1024];
};

class HandleOutput : public std::streambuf {
public:
    explicit HandleOutput(DWORD which) : which_(which) { setp(buffer_, buffer_ + sizeof buffer_); }

protected:
    int_type overflow(int_type c) override {
        writeOut();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override {
        writeOut();
        return 0;
    }

private:
    // The buffer is empty after, also when the write failed, so that nothing
    // is written twice.
    void writeOut() {
        const char* at = pbase();
        const char* end = pptr();
        setp(buffer_, buffer_ + sizeof buffer_);
        while (at < end) {
            DWORD put = 0;
            if (!::WriteFile(::GetStdHandle(which_), at, static_cast<DWORD>(end - at), &put,
                             nullptr))
                throwFor(::GetLastError());
            at += put;
        }
    }

    DWORD which_;
    char buffer_[64 * 1024];
};

}  // namespace

StreamText readStream(const std::string& path, std::size_t limit) {
    StreamText out;
    HANDLE h = ::CreateFileW(win32::widePath(path).c_str(), GENERIC_READ,
                             FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        out.status = win32::failure("Cannot open " + win32::shownPath(path), ::GetLastError());
        return out;
    }
    if (const DWORD error = readAll(h, limit, out.text))
        out.status = win32::failure("Cannot read " + win32::shownPath(path), error);
    ::CloseHandle(h);
    out.tooLarge = out.status && out.text.size() > limit;
    return out;
}

std::streambuf& standardInput() {
    static HandleInput input(STD_INPUT_HANDLE);
    return input;
}

std::streambuf& standardOutput() {
    static HandleOutput output(STD_OUTPUT_HANDLE);
    return output;
}

}  // namespace velkaro::platform
