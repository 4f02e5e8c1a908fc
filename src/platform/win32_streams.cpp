// The streams of platform/streams.hpp over Windows handles: bytes as they
// are (no CR added or taken away, as the C library's text mode would), the
// system's cause of a failure kept.

#include <windows.h>

#include <algorithm>
#include <system_error>

#include "platform/stream_buffers.hpp"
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

std::size_t readSome(DWORD which, char* buffer, std::size_t size) {
    DWORD got = 0;
    if (!::ReadFile(::GetStdHandle(which), buffer, static_cast<DWORD>(size), &got, nullptr)) {
        const DWORD error = ::GetLastError();
        if (endOfInput(error)) return 0;
        throwFor(error);
    }
    return got;
}

std::size_t writeSome(DWORD which, const char* data, std::size_t size) {
    DWORD put = 0;
    if (!::WriteFile(::GetStdHandle(which), data, static_cast<DWORD>(size), &put, nullptr))
        throwFor(::GetLastError());
    return put;
}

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
    static ReadingBuffer input(
        [](char* buffer, std::size_t size) { return readSome(STD_INPUT_HANDLE, buffer, size); });
    return input;
}

std::streambuf& standardOutput() {
    static WritingBuffer output([](const char* data, std::size_t size) {
        return writeSome(STD_OUTPUT_HANDLE, data, size);
    });
    return output;
}

}  // namespace velkaro::platform
