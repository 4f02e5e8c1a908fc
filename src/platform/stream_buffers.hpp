#pragma once
// The buffering of the standard streams (platform/streams.hpp) over a
// system's own read and write calls. `ReadSome` reads up to `size` bytes
// into `buffer` and gives how many (0 at the end); `WriteSome` writes some of
// `size` bytes and gives how many. Both throw std::system_error with the
// system's cause of a failure.

#include <cstddef>
#include <functional>
#include <streambuf>

namespace velkaro::platform {

using ReadSome = std::function<std::size_t(char* buffer, std::size_t size)>;
using WriteSome = std::function<std::size_t(const char* data, std::size_t size)>;

class ReadingBuffer : public std::streambuf {
public:
    explicit ReadingBuffer(ReadSome read) : read_(std::move(read)) {}

protected:
    int_type underflow() override;

private:
    ReadSome read_;
    char buffer_[64 * 1024];
};

class WritingBuffer : public std::streambuf {
public:
    explicit WritingBuffer(WriteSome write) : write_(std::move(write)) {
        setp(buffer_, buffer_ + sizeof buffer_);
    }

protected:
    int_type overflow(int_type c) override;
    int sync() override;

private:
    // Writes what the buffer holds; the buffer is empty after, also when the
    // write failed, so that nothing is written twice.
    void writeOut();

    WriteSome write_;
    char buffer_[64 * 1024];
};

}  // namespace velkaro::platform
