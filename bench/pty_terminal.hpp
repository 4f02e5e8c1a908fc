#pragma once
// A pseudo-terminal of 80x25 (TERM xterm-256color) on this process's standard
// input and output, for the figures of the terminal backend: a thread reads
// what is written to it, counts the bytes and answers the device-attributes
// query as an xterm without sixel graphics does. Set up once, before anything
// else writes to standard output; the real standard output stays open at
// realOutput() for the figures.

#include <atomic>

namespace velkaro::bench {

class PtyTerminal {
public:
    static PtyTerminal& setUp();
    static PtyTerminal& instance();

    int realOutput() const { return realOut_; }
    long bytesSoFar() const { return bytes_.load(); }
    // Returns once nothing more has arrived for a while.
    void waitQuiet() const;

private:
    PtyTerminal();
    void drain();

    int master_ = -1;
    int realOut_ = -1;
    std::atomic<long> bytes_{0};
    std::atomic<long> lastReadUs_{0};
};

}  // namespace velkaro::bench
