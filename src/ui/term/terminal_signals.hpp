#pragma once
// Signals while curses owns the terminal. Handlers do nothing but set a flag;
// the reader acts on the flags between reads. Fatal signals are the exception:
// there is no later, so their handler hands the terminal back at once, with
// nothing but tcsetattr and write.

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
// True once for every SIGTSTP that arrived.
bool takeStopRequest();
// True once for every SIGCONT that arrived.
bool takeContinued();

// Stops the process as the default action of SIGTSTP would, and returns when
// it is continued. Returns at once where job control would ignore the stop
// (an orphaned process group).
void stopProcess();

// The emergency hand-back: the terminal modes saved here and a byte sequence
// that leaves every screen mode the program turned on.
void saveShellMode(int fd);
void armEmergencyRestore(std::string_view leaveSequence);
void disarmEmergencyRestore();
// Async-signal-safe; does nothing unless armed, and disarms.
void emergencyRestore() noexcept;
// Whether emergencyRestore has done its work since the last arming.
bool emergencyRestoreDone();

}  // namespace velkaro::ui::term
