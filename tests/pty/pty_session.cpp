/*
 * Runs a program on a pseudo-terminal, gathers its output and types to it. Output is read only
 * inside waitFor, drain and waitExit, through readSome, which appends to one growing buffer, so an
 * offset taken earlier stays valid for later searches. waitExit clears the pid once the child is
 * reaped; otherwise the destructor kills and reaps it.
 */
#include "pty/pty_session.hpp"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace velkaro::testsupport {

namespace {
using Clock = std::chrono::steady_clock;

int msLeft(Clock::time_point deadline) {
    // Clamped at 0 because poll takes a negative timeout as no limit.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}
}  // namespace

PtySession::PtySession(const std::string& program, const std::string& dir) {
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    pid_ = forkpty(&master_, nullptr, nullptr, &ws);
    if (pid_ == 0) {
        if (chdir(dir.c_str()) != 0) _exit(126);
        setenv("TERM", "xterm-256color", 1);
        // LC_ALL and LC_CTYPE outrank LANG, so inherited values would override this.
        setenv("LANG", "C.UTF-8", 1);
        unsetenv("LC_ALL");
        unsetenv("LC_CTYPE");
        unsetenv("ESCDELAY");
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        std::perror(program.c_str());
        // _exit skips the exit handlers and stdio buffers copied from the test process.
        _exit(127);
    }
}

PtySession::~PtySession() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
}

bool PtySession::readSome(int ms) {
    pollfd p{master_, POLLIN, 0};
    const int ready = poll(&p, 1, ms);
    if (ready <= 0) return false;
    char buf[65536];
    const ssize_t n = read(master_, buf, sizeof buf);
    if (n <= 0) return false;  // EIO once the program is gone
    output_.append(buf, static_cast<std::size_t>(n));
    return true;
}

bool PtySession::waitFor(std::string_view text, std::size_t from, int ms) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        // Searches again from the same offset, so text split across two reads is still found.
        if (output_.size() > from && output_.find(text, from) != std::string::npos) return true;
        // Nothing more within the time, or the program is gone.
        if (!readSome(msLeft(deadline))) return output_.find(text, from) != std::string::npos;
    }
}

void PtySession::drain(int ms) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    while (msLeft(deadline) > 0 && readSome(msLeft(deadline))) {}
}

void PtySession::send(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(master_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        // A write may take only part: 3 of 10 bytes leaves 7 for the next pass.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

int PtySession::waitExit(int ms) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            // Keeps the destructor from signalling a pid the system may have reused.
            pid_ = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        if (msLeft(deadline) == 0) return -1;
        // Draining keeps the program from blocking on a full terminal while it exits; the 20 ms
        // cap brings waitpid round again soon.
        readSome(std::min(msLeft(deadline), 20));
    }
}

}  // namespace velkaro::testsupport
