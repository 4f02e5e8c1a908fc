/*
 * Reads whole texts from a path and wraps standard input and output as stream buffers, all on
 * plain read() and write() calls. readStream opens, hands the descriptor to readAll and closes it;
 * the two buffer classes borrow their descriptors and never close them. Calls interrupted by a
 * signal are made again throughout. Output stays in its buffer until that is full or synced, so a
 * writer has to flush before the program ends.
 */
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "platform/streams.hpp"
#include "platform/system_error_text.hpp"

namespace velkaro::platform {

namespace {

// Reads `fd` to its end, or until `text` holds `limit` + 1 bytes; the
// system's error number, or 0.
int readAll(int fd, std::size_t limit, std::string& text) {
    constexpr std::size_t kChunk = 64 * 1024;
    // With a limit of 100000 the first round asks for 65536 bytes and, if it gets them, the second
    // for 34465, which makes 100001: the one extra byte proves the text is too long without
    // reading the rest.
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
        // The text was grown before the read, so it is cut back to what really arrived; a pipe or
        // terminal often gives less than asked.
        text.resize(at + static_cast<std::size_t>(got));
        if (got == 0) break;
    }
    return 0;
}

class DescriptorInput : public std::streambuf {
public:
    explicit DescriptorInput(int fd) : fd_(fd) {}

protected:
    int_type underflow() override {
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        ssize_t got = 0;
        do {
            got = ::read(fd_, buffer_, sizeof buffer_);
        } while (got < 0 && errno == EINTR);
        if (got < 0) throw std::system_error(errno, std::generic_category());
        // The get area stays empty, so a later call reads again; a terminal may deliver more after
        // an end.
        if (got == 0) return traits_type::eof();
        setg(buffer_, buffer_, buffer_ + got);
        return traits_type::to_int_type(*gptr());
    }

private:
    int fd_;
    char buffer_[64 * 1024];
};

class DescriptorOutput : public std::streambuf {
public:
    explicit DescriptorOutput(int fd) : fd_(fd) { setp(buffer_, buffer_ + sizeof buffer_); }

protected:
    int_type overflow(int_type c) override {
        // Emptying the buffer first makes room for `c`; on eof there is no character to store and
        // the call only writes out.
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
    // Writes what the buffer holds; the buffer is empty after, also when the
    // write failed, so that nothing is written twice.
    void writeOut() {
        // Both ends are taken before setp(), which moves pptr() back to the start.
        const char* at = pbase();
        const char* end = pptr();
        setp(buffer_, buffer_ + sizeof buffer_);
        while (at < end) {
            const ssize_t put = ::write(fd_, at, static_cast<std::size_t>(end - at));
            if (put < 0 && errno == EINTR) continue;
            if (put < 0) throw std::system_error(errno, std::generic_category());
            at += put;
        }
    }

    int fd_;
    char buffer_[64 * 1024];
};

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
    // A text of exactly `limit` bytes is still accepted, and a failed read is reported as that
    // failure, not as a text too large.
    out.tooLarge = out.status && out.text.size() > limit;
    return out;
}

std::streambuf& standardInput() {
    static DescriptorInput input(STDIN_FILENO);
    return input;
}

std::streambuf& standardOutput() {
    static DescriptorOutput output(STDOUT_FILENO);
    return output;
}

}  // namespace velkaro::platform
