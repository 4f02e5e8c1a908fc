#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "platform/stream_buffers.hpp"
#include "platform/streams.hpp"
#include "platform/system_error_text.hpp"

namespace velkaro::platform {

namespace {

// Reads `fd` to its end, or until `text` holds `limit` + 1 bytes; the
// system's error number, or 0.
int readAll(int fd, std::size_t limit, std::string& text) {
    constexpr std::size_t kChunk = 64 * 1024;
    while (text.size() <= limit) {
        const std::size_t at = text.size();
        const std::size_t want = std::min(kChunk, limit + 1 - at);
        text.resize(at + want);
        const ssize_t got = ::read(fd, text.data() + at, want);
        if (got < 0) {
            text.resize(at);
            if (errno == EINTR) continue;
            return errno;
        }
        text.resize(at + static_cast<std::size_t>(got));
        if (got == 0) break;
    }
    return 0;
}

std::size_t readSome(int fd, char* buffer, std::size_t size) {
    ssize_t got = 0;
    do {
        got = ::read(fd, buffer, size);
    } while (got < 0 && errno == EINTR);
    if (got < 0) throw std::system_error(errno, std::generic_category());
    return static_cast<std::size_t>(got);
}

std::size_t writeSome(int fd, const char* data, std::size_t size) {
    ssize_t put = 0;
    do {
        put = ::write(fd, data, size);
    } while (put < 0 && errno == EINTR);
    if (put < 0) throw std::system_error(errno, std::generic_category());
    return static_cast<std::size_t>(put);
}

}  // namespace

StreamText readStream(const std::string& path, std::size_t limit) {
    StreamText out;
    int fd = -1;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        out.status = Status::failure(failedBecause("Cannot open " + path, errno), errno);
        return out;
    }
    if (const int error = readAll(fd, limit, out.text))
        out.status = Status::failure(failedBecause("Cannot read " + path, error), error);
    ::close(fd);
    out.tooLarge = out.status && out.text.size() > limit;
    return out;
}

std::streambuf& standardInput() {
    static ReadingBuffer input(
        [](char* buffer, std::size_t size) { return readSome(STDIN_FILENO, buffer, size); });
    return input;
}

std::streambuf& standardOutput() {
    static WritingBuffer output(
        [](const char* data, std::size_t size) { return writeSome(STDOUT_FILENO, data, size); });
    return output;
}

}  // namespace velkaro::platform
