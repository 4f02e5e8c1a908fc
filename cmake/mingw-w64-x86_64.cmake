# Cross-building velkaro.exe for 64-bit Windows with Debian's mingw-w64 (the
# posix thread model: std::thread and std::mutex need it). Used by
# scripts/build-windows.sh; tests run under wine when it is installed.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# Debian keeps the target's libraries here; the header-only libraries of the
# build machine (toml++, nlohmann-json, CLI11) are found with the host's paths.
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# One file that runs with nothing installed: the C++ runtime and winpthread
# linked in.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

find_program(VELKARO_WINE NAMES wine wine64)
if(VELKARO_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${VELKARO_WINE})
endif()
