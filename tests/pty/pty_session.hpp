#pragma once
// The real program in a pseudo-terminal of 80x25 that this test plays: it
// sees every byte the program writes, untranslated, and answers (or does not
// answer) the program's questions itself.

#include <sys/types.h>

#include <string>
#include <string_view>

namespace velkaro::testsupport {

class PtySession {
public:
    // Runs `program` in `dir` with TERM=xterm-256color and LANG=C.UTF-8.
    PtySession(const std::string& program, const std::string& dir);
    ~PtySession();
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

    // Reads until `text` is in the output from `from` on, or `ms` pass.
    bool waitFor(std::string_view text, std::size_t from = 0, int ms = 10000);
    // Reads whatever comes within `ms`.
    void drain(int ms);
    const std::string& output() const { return output_; }
    void send(std::string_view bytes);
    // Waits for the program's end; its exit status, or -1.
    int waitExit(int ms = 10000);

private:
    bool readSome(int ms);

    int master_ = -1;
    pid_t pid_ = -1;
    std::string output_;
};

}  // namespace velkaro::testsupport
