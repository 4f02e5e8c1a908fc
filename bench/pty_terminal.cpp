/*
 * Sends the process's terminal output through a pseudo-terminal and measures it. setUp() makes one
 * PtyTerminal that is not destroyed, because its detached thread runs drain() on it until reading
 * ends. drain() alone writes the two atomics; the benchmark thread reads them, calling waitQuiet()
 * before it takes a byte count.
 */
#include "pty_terminal.hpp"

#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

namespace velkaro::bench {

namespace {

constexpr std::string_view kDa1Query = "\033[c";
constexpr std::string_view kDa1Answer = "\033[?64;1;2;6;9;15;18;21;22c";

long nowUs() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

PtyTerminal* gInstance = nullptr;

}  // namespace

PtyTerminal& PtyTerminal::setUp() {
    if (!gInstance) gInstance = new PtyTerminal();  // lives as long as the process
    return *gInstance;
}

PtyTerminal& PtyTerminal::instance() {
    if (!gInstance) throw std::logic_error("PtyTerminal::setUp first");
    return *gInstance;
}

PtyTerminal::PtyTerminal() {
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    int slave = -1;
    if (openpty(&master_, &slave, nullptr, nullptr, &ws) != 0)
        throw std::runtime_error("openpty failed");
    // Must come before dup2() replaces descriptor 1, or the real standard output would be lost.
    realOut_ = dup(STDOUT_FILENO);
    if (realOut_ < 0 || dup2(slave, STDIN_FILENO) < 0 || dup2(slave, STDOUT_FILENO) < 0)
        throw std::runtime_error("cannot put the pseudo-terminal on standard input and output");
    // Descriptors 0 and 1 keep the slave side open.
    close(slave);
    setenv("TERM", "xterm-256color", 1);
    unsetenv("ESCDELAY");
    std::thread([this] { drain(); }).detach();
}

void PtyTerminal::drain() {
    // Carries the end of one read into the next, so a query split between two reads is still
    // found.
    std::string tail;
    char buf[65536];
    for (;;) {
        const ssize_t n = read(master_, buf, sizeof buf);
        if (n <= 0) return;
        bytes_ += n;
        lastReadUs_ = nowUs();
        tail.append(buf, static_cast<std::size_t>(n));
        for (std::size_t at; (at = tail.find(kDa1Query)) != std::string::npos;) {
            if (write(master_, kDa1Answer.data(), kDa1Answer.size()) < 0) return;
            tail.erase(0, at + kDa1Query.size());
        }
        // Three bytes stay: after "\033[" at the end of one read, a "c" in the next completes the
        // query.
        if (tail.size() > kDa1Query.size()) tail.erase(0, tail.size() - kDa1Query.size());
    }
}

// The kernel may hand written bytes to the master side a little later.
void PtyTerminal::waitQuiet() const {
    constexpr long kQuietUs = 5000;
    for (;;) {
        int unread = 0;
        ioctl(master_, FIONREAD, &unread);
        // FIONREAD covers bytes that wait unread, the 5000 microseconds those still on their way.
        if (unread == 0 && nowUs() - lastReadUs_.load() >= kQuietUs) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace velkaro::bench
