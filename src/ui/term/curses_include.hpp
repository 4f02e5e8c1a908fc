#pragma once
// How this backend includes curses: with the wide-character calls, and with
// functions instead of the macros that would shadow ordinary names (clear,
// move, timeout).

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#ifndef NCURSES_NOMACROS
#define NCURSES_NOMACROS 1
#endif
#include <curses.h>

#include <cstdint>

// tigetstr's answer is a string only if neither null (absent) nor -1 (the
// name is no string capability).
inline bool isTerminfoString(const char* s) {
    return s != nullptr && reinterpret_cast<std::intptr_t>(s) != -1;
}
