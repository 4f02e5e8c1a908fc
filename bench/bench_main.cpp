// velkaro-bench: the in-process figures (Google Benchmark). Standard input
// and output become a pseudo-terminal for the terminal backend's figure, so
// the report goes to the standard output the program was started with.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cerrno>
#include <ostream>
#include <streambuf>

#include "pty_terminal.hpp"
#include "scratch.hpp"

namespace {

// An unbuffered stream onto a file descriptor.
class FdBuf : public std::streambuf {
public:
    explicit FdBuf(int fd) : fd_(fd) {}

protected:
    int_type overflow(int_type ch) override {
        if (ch == traits_type::eof()) return traits_type::not_eof(ch);
        const char c = traits_type::to_char_type(ch);
        return xsputn(&c, 1) == 1 ? ch : traits_type::eof();
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        std::streamsize done = 0;
        while (done < n) {
            const ssize_t w = write(fd_, s + done, static_cast<std::size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) break;
            done += w;
        }
        return done;
    }

private:
    int fd_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    velkaro::bench::scratch();
    const velkaro::bench::PtyTerminal& pty = velkaro::bench::PtyTerminal::setUp();
    FdBuf buf(pty.realOutput());
    std::ostream out(&buf);
    // Colour only for a terminal, which standard output no longer tells.
    benchmark::ConsoleReporter reporter(isatty(pty.realOutput())
                                            ? benchmark::ConsoleReporter::OO_ColorTabular
                                            : benchmark::ConsoleReporter::OO_Tabular);
    reporter.SetOutputStream(&out);
    reporter.SetErrorStream(&out);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
