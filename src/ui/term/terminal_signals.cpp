/*
 * Records quit, stop and continue signals in flags that normal code polls, and hands the terminal
 * back when the process stops or dies. A stop is carried out inside its handler only while the
 * reader is marked idle and the restore is armed; otherwise it waits as a request. The hand-back
 * needs saveShellMode and armEmergencyRestore to have run first, since leaveScreen works only from
 * the descriptor, modes and bytes they stored.
 */
#include "ui/term/terminal_signals.hpp"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace velkaro::ui::term {

namespace {

volatile sig_atomic_t gQuitSignal = 0;
volatile sig_atomic_t gStopRequest = 0;
volatile sig_atomic_t gResumeRequest = 0;
volatile sig_atomic_t gContinued = 0;
volatile sig_atomic_t gReaderIdle = 0;

constexpr std::array<int, 4> kQuitSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr std::array<int, 5> kFatalSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

struct Saved {
    int sig;
    struct sigaction previous;
};
// Room for 4 quit signals, 5 fatal ones, and SIGTSTP and SIGCONT: 11 entries. install does not
// check the bound, so handling another signal means enlarging this.
std::array<Saved, kQuitSignals.size() + kFatalSignals.size() + 2> gSaved{};
std::size_t gSavedCount = 0;

// Hand-back state in fixed storage, so that a handler never allocates.
int gFd = -1;
struct termios gShellMode {};
bool gHaveShellMode = false;
char gLeave[1024];
std::size_t gLeaveLength = 0;
volatile sig_atomic_t gArmed = 0;
volatile sig_atomic_t gRestored = 0;

const struct sigaction* previousAction(int sig) {
    for (std::size_t i = 0; i < gSavedCount; ++i)
        if (gSaved[i].sig == sig) return &gSaved[i].previous;
    return nullptr;
}

// Async-signal-safe: write and tcsetattr only.
void leaveScreen() {
    const int savedErrno = errno;
    if (gFd >= 0) {
        std::size_t done = 0;
        while (done < gLeaveLength) {
            const ssize_t n = write(gFd, gLeave + done, gLeaveLength - done);
            if (n < 0 && errno == EINTR) continue;
            // Any other failure gives up on the sequence, but the terminal modes below are still
            // put back.
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        if (gHaveShellMode) tcsetattr(gFd, TCSADRAIN, &gShellMode);
    }
    errno = savedErrno;
}

// Stops with SIGTSTP's default action; returns when continued.
void stopNow() {
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    struct sigaction ours {};
    sigaction(SIGTSTP, &dfl, &ours);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTSTP);
    // SIGTSTP is blocked while its own handler runs; without this, raise would leave it pending
    // and the process would not stop here.
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(SIGTSTP);
    sigaction(SIGTSTP, &ours, nullptr);
}

extern "C" void onQuitSignal(int sig) {
    // The first signal wins: SIGINT followed by SIGTERM still reports SIGINT.
    if (gQuitSignal == 0) gQuitSignal = sig;
}

extern "C" void onStopSignal(int) {
    // Forgets older continues, so that only one arriving after this request can cancel the stop in
    // stopProcessUnlessContinued.
    gContinued = 0;
    if (!gReaderIdle || !gArmed) {
        gStopRequest = 1;
        return;
    }
    leaveScreen();
    stopNow();
    gContinued = 0;  // this stop's own continue
    gResumeRequest = 1;
}

extern "C" void onContinueSignal(int) { gContinued = 1; }

extern "C" void onFatalSignal(int sig, siginfo_t* info, void*) {
    emergencyRestore();
    // Whoever handled the signal before us (the default, a sanitizer) has it
    // next: a fault recurs when the handler returns, a sent signal is sent again.
    if (const struct sigaction* prev = previousAction(sig)) sigaction(sig, prev, nullptr);
    else signal(sig, SIG_DFL);
    // A fault such as SEGV_MAPERR has a positive si_code and recurs by itself; on Linux kill gives
    // SI_USER, which is 0, so the signal is raised again.
    if (info == nullptr || info->si_code <= 0) raise(sig);
}

void install(int sig, const struct sigaction& action, bool keepIgnored) {
    struct sigaction previous {};
    if (sigaction(sig, nullptr, &previous) != 0) return;
    // A signal ignored from the start, as nohup does with SIGHUP, stays ignored and is not
    // recorded for removal.
    if (keepIgnored && previous.sa_handler == SIG_IGN) return;
    if (sigaction(sig, &action, nullptr) != 0) return;
    gSaved[gSavedCount++] = {sig, previous};
}

struct sigaction plainAction(void (*handler)(int)) {
    struct sigaction a {};
    a.sa_handler = handler;
    sigemptyset(&a.sa_mask);
    a.sa_flags = 0;  // no SA_RESTART: a signal must end a waiting read
    return a;
}

// Several signals before one take count as a single request.
bool take(volatile sig_atomic_t& flag) {
    if (!flag) return false;
    flag = 0;
    return true;
}

}  // namespace

void installSignalHandlers() {
    // Installing twice would otherwise save our own handlers as the previous ones and overrun
    // gSaved.
    removeSignalHandlers();
    gQuitSignal = 0;
    gStopRequest = 0;
    gResumeRequest = 0;
    gContinued = 0;
    gReaderIdle = 0;
    for (int sig : kQuitSignals) install(sig, plainAction(onQuitSignal), true);
    install(SIGTSTP, plainAction(onStopSignal), true);
    install(SIGCONT, plainAction(onContinueSignal), false);
    struct sigaction fatal {};
    fatal.sa_sigaction = onFatalSignal;
    sigemptyset(&fatal.sa_mask);
    // SA_NODEFER lets the raise in onFatalSignal reach the reinstated action at once.
    fatal.sa_flags = SA_SIGINFO | SA_NODEFER;
    for (int sig : kFatalSignals) install(sig, fatal, false);
}

void removeSignalHandlers() {
    while (gSavedCount > 0) {
        const Saved& s = gSaved[--gSavedCount];
        sigaction(s.sig, &s.previous, nullptr);
    }
}

int quitSignal() { return gQuitSignal; }

void setReaderIdle(bool idle) { gReaderIdle = idle ? 1 : 0; }

bool takeResumeRequest() { return take(gResumeRequest); }

bool takeStopRequest() { return take(gStopRequest); }

void stopProcessUnlessContinued() {
    // A continue that came between the stop request and now (a shell that
    // saw the rest of the job stop and was told fg) means: do not stop.
    if (!gContinued) stopNow();
    // Cleared on both paths, because resuming from stopNow sets it again through onContinueSignal.
    gContinued = 0;
}

bool takeContinued() { return take(gContinued); }

void saveShellMode(int fd) {
    gFd = fd;
    gHaveShellMode = tcgetattr(fd, &gShellMode) == 0;
}

void armEmergencyRestore(std::string_view leaveSequence) {
    // Disarmed during the copy, so that a handler cannot send a half-written sequence.
    gArmed = 0;
    gLeaveLength = std::min(leaveSequence.size(), sizeof gLeave);
    std::memcpy(gLeave, leaveSequence.data(), gLeaveLength);
    gRestored = 0;
    gArmed = 1;
}

void disarmEmergencyRestore() { gArmed = 0; }

void emergencyRestore() noexcept {
    if (!gArmed) return;
    // Cleared before writing, so a fatal signal during leaveScreen does not start the hand-back
    // again.
    gArmed = 0;
    leaveScreen();
    gRestored = 1;
}

bool emergencyRestoreDone() { return gRestored != 0; }

}  // namespace velkaro::ui::term
