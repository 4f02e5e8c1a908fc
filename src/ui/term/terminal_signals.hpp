#pragma once
// Signals while curses owns the terminal. The quit signals only set a flag;
// the reader acts on it between reads. Two cases cannot wait for that:
// - a fatal signal has no later, so its handler hands the terminal back at
//   once, with nothing but write and tcsetattr;
// - a stop (Ctrl+Z) must take effect when it arrives, or a shell may report
//   the job stopped and print its prompt while the program still shows its
//   screen. While the reader waits for input (nothing half-written to the
//   terminal) the handler leaves the screen the same way and stops; otherwise
//   it sets a flag and the reader stops at its next read.

#include <string_view>

namespace velkaro::ui::term {

// Installs the handlers for SIGINT, SIGTERM, SIGHUP, SIGQUIT (quit), SIGTSTP
// (stop), SIGCONT (continued) and the fatal signals. A signal the process was
// started with ignored stays ignored. Must precede curses' start, so that
// curses leaves these signals to us.
void installSignalHandlers();
// Puts the dispositions back as installSignalHandlers found them.
void removeSignalHandlers();

// The quit signal that arrived (sticky), or 0.
int quitSignal();

// Set around the reader's wait for input, when no output is under way.
void setReaderIdle(bool idle);
// True once after the stop handler left the screen, stopped and was
// continued: the terminal is in the shell's state and the screen modes
// must be put back.
bool takeResumeRequest();
// True once after a stop that came while the reader was busy: the reader
// ends curses mode and calls stopProcessUnlessContinued.
bool takeStopRequest();
// Stops the process as SIGTSTP's default action would and returns when it is
// continued; returns at once if it was continued already since the stop
// request, or where job control ignores stops (an orphaned process group).
void stopProcessUnlessContinued();
// True once after a SIGCONT the stop paths above did not account for (the
// process was stopped from outside, with SIGSTOP).
bool takeContinued();

// The hand-back: the terminal modes saved here and a byte sequence that
// leaves every screen mode the program turned on.
void saveShellMode(int fd);
void armEmergencyRestore(std::string_view leaveSequence);
void disarmEmergencyRestore();
// Async-signal-safe; does nothing unless armed, and disarms.
void emergencyRestore() noexcept;
// Whether emergencyRestore has done its work since the last arming.
bool emergencyRestoreDone();

}  // namespace velkaro::ui::term
