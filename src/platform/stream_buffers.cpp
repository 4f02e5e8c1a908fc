/*
 * Fills and empties the buffers through the supplied read_ and write_ functions, which may handle
 * fewer bytes than asked. An exception from either passes through to the caller.
 */
#include "platform/stream_buffers.hpp"

namespace velkaro::platform {

ReadingBuffer::int_type ReadingBuffer::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    const std::size_t got = read_(buffer_, sizeof buffer_);
    if (got == 0) return traits_type::eof();
    setg(buffer_, buffer_, buffer_ + got);
    return traits_type::to_int_type(*gptr());
}

WritingBuffer::int_type WritingBuffer::overflow(int_type c) {
    writeOut();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

int WritingBuffer::sync() {
    writeOut();
    return 0;
}

void WritingBuffer::writeOut() {
    // Both ends are taken before setp() resets them. If write_ takes 60 of 100 bytes, the loop
    // offers it the remaining 40.
    const char* at = pbase();
    const char* end = pptr();
    setp(buffer_, buffer_ + sizeof buffer_);
    while (at < end) at += write_(at, static_cast<std::size_t>(end - at));
}

}  // namespace velkaro::platform
