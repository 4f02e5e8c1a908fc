// velkaro-ptydrive: runs a program in a pseudo-terminal of 80x25 (TERM
// xterm-256color) and plays the terminal: answers its device-attributes query
// as an xterm without sixel graphics does, sends the scenario's keys one step
// at a time and times what comes back.
//
//   velkaro-ptydrive --keys velkaro|reference [--rounds N] [--quiet-ms MS]
//                    [--phases load,down,...] [--silent yes] -- PROGRAM [ARG...]
//
// With --silent yes it plays a terminal that never answers (a slow link, a
// terminal that ignores the query).
//
// An answer to a step is everything the program writes until it is quiet for
// MS milliseconds; its latency runs from the write of the keys to the last
// byte of it. The first frame is the answer to the start, timed from the
// fork. After the steps, SIGTERM ends the program. Prints, as "name value"
// lines: first_frame_us and first_frame_bytes, then per phase step_<phase>_us
// and step_<phase>_bytes (medians over its steps and the rounds), and
// peak_rss_kb (the median of the rounds' peak resident memory).

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "scenario.hpp"

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
    bool referenceKeys = false;
    int rounds = 5;
    int quietMs = 100;
    bool silent = false;
    std::vector<std::string> phases = velkaro::bench::allPhases();
    std::vector<char*> command;
};

struct Answer {
    long bytes = 0;
    long us = 0;  // to the last byte
};

// xterm's answer to DA1 as a VT420 without sixel graphics.
constexpr std::string_view kDa1Query = "\033[c";
constexpr std::string_view kDa1Answer = "\033[?64;1;2;6;9;15;18;21;22c";

class Session {
public:
    explicit Session(const Options& o) : quietMs_(o.quietMs), silent_(o.silent) {
        winsize ws{};
        ws.ws_row = 25;
        ws.ws_col = 80;
        start_ = Clock::now();
        pid_ = forkpty(&master_, nullptr, nullptr, &ws);
        if (pid_ < 0) {
            std::perror("forkpty");
            std::exit(1);
        }
        if (pid_ == 0) {
            setenv("TERM", "xterm-256color", 1);
            unsetenv("ESCDELAY");
            execvp(o.command[0], o.command.data());
            std::perror(o.command[0]);
            _exit(127);
        }
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    ~Session() {
        if (master_ >= 0) close(master_);
    }

    Answer firstFrame() { return readAnswer(start_); }

    Answer send(const std::string& keys) {
        const auto at = Clock::now();
        writeAll(keys);
        return readAnswer(at);
    }

    // SIGTERM, the program's last output, its peak memory in kB.
    long finish() {
        kill(pid_, SIGTERM);
        char buf[4096];
        for (;;) {
            pollfd p{master_, POLLIN, 0};
            if (poll(&p, 1, 10000) <= 0) break;
            if (read(master_, buf, sizeof buf) <= 0) break;  // EIO once the program is gone
        }
        int status = 0;
        rusage usage{};
        while (wait4(pid_, &status, 0, &usage) < 0 && errno == EINTR) {}
        // Told to end by SIGTERM, it ends by that signal once the terminal is back.
        const bool clean = (WIFEXITED(status) && WEXITSTATUS(status) == 0) ||
                           (WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
        if (!clean)
            std::fprintf(stderr, "velkaro-ptydrive: the program ended with status %d\n", status);
        return usage.ru_maxrss;
    }

private:
    void writeAll(std::string_view s) {
        while (!s.empty()) {
            const ssize_t n = write(master_, s.data(), s.size());
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return;
            s.remove_prefix(static_cast<std::size_t>(n));
        }
    }

    Answer readAnswer(Clock::time_point from) {
        Answer a;
        auto last = from;
        char buf[65536];
        for (;;) {
            pollfd p{master_, POLLIN, 0};
            const int ready = poll(&p, 1, quietMs_);
            if (ready < 0 && errno == EINTR) continue;
            if (ready <= 0) break;
            const ssize_t n = read(master_, buf, sizeof buf);
            if (n <= 0) break;
            last = Clock::now();
            a.bytes += n;
            // Queries may be split over reads: keep the tail.
            seen_.append(buf, static_cast<std::size_t>(n));
            for (std::size_t at; (at = seen_.find(kDa1Query)) != std::string::npos;) {
                if (!silent_) writeAll(kDa1Answer);
                seen_.erase(0, at + kDa1Query.size());
            }
            if (seen_.size() > kDa1Query.size()) seen_.erase(0, seen_.size() - kDa1Query.size());
        }
        a.us = std::chrono::duration_cast<std::chrono::microseconds>(last - from).count();
        return a;
    }

    int quietMs_;
    bool silent_;
    int master_ = -1;
    pid_t pid_ = -1;
    Clock::time_point start_;
    std::string seen_;
};

long median(std::vector<long> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

std::vector<std::string> splitPhases(const std::string& list) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i <= list.size()) {
        const std::size_t j = std::min(list.find(',', i), list.size());
        if (j > i) out.push_back(list.substr(i, j - i));
        i = j + 1;
    }
    return out;
}

[[noreturn]] void usage() {
    std::fputs(
        "usage: velkaro-ptydrive --keys velkaro|reference [--rounds N] [--quiet-ms MS]\n"
        "                        [--phases load,down,focus,dialog,char] [--silent yes|no]\n"
        "                        -- PROGRAM [ARG...]\n",
        stderr);
    std::exit(2);
}

Options parse(int argc, char** argv) {
    Options o;
    bool haveKeys = false;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--") break;
        if (i + 1 >= argc) usage();
        const std::string v = argv[++i];
        if (a == "--keys" && (v == "velkaro" || v == "reference")) {
            o.referenceKeys = v == "reference";
            haveKeys = true;
        } else if (a == "--rounds") {
            o.rounds = std::max(1, std::atoi(v.c_str()));
        } else if (a == "--quiet-ms") {
            o.quietMs = std::max(1, std::atoi(v.c_str()));
        } else if (a == "--phases") {
            o.phases = splitPhases(v);
        } else if (a == "--silent" && (v == "yes" || v == "no")) {
            o.silent = v == "yes";
        } else {
            usage();
        }
    }
    if (!haveKeys || i + 1 >= argc) usage();
    for (++i; i < argc; ++i) o.command.push_back(argv[i]);
    o.command.push_back(nullptr);
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    const Options o = parse(argc, argv);
    const auto steps = velkaro::bench::scenarioSteps(o.phases);
    std::vector<long> firstUs, firstBytes, rss;
    std::map<std::string, std::vector<long>> stepUs, stepBytes;
    for (int round = 0; round < o.rounds; ++round) {
        Session s(o);
        const Answer first = s.firstFrame();
        firstUs.push_back(first.us);
        firstBytes.push_back(first.bytes);
        for (const auto& step : steps) {
            const Answer a = s.send(o.referenceKeys ? step.referenceKeys : step.velkaroKeys);
            stepUs[step.phase].push_back(a.us);
            stepBytes[step.phase].push_back(a.bytes);
        }
        rss.push_back(s.finish());
    }
    std::printf("first_frame_us %ld\n", median(firstUs));
    std::printf("first_frame_bytes %ld\n", median(firstBytes));
    // Byte counts repeat exactly from round to round; say so when they do not.
    const auto [fewest, most] = std::minmax_element(firstBytes.begin(), firstBytes.end());
    if (*fewest != *most) std::printf("first_frame_bytes_vary %ld %ld\n", *fewest, *most);
    for (const std::string& phase : o.phases) {
        std::printf("step_%s_us %ld\n", phase.c_str(), median(stepUs[phase]));
        std::printf("step_%s_bytes %ld\n", phase.c_str(), median(stepBytes[phase]));
    }
    std::printf("peak_rss_kb %ld\n", median(rss));
    return 0;
}
