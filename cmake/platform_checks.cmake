# Which form of each system call the POSIX platform code uses, by what the
# system has: the Linux one where it exists, else a portable one. Written to
# <build>/generated/platform_config.hpp, read only by src/platform and main.
#
# -DVELKARO_PORTABLE_POSIX=ON takes the portable form of every call even
# where the Linux one is there, so that a Linux machine tests the code that
# macOS and the BSDs run (CI does: .ci/jobs/portable.sh).
option(VELKARO_PORTABLE_POSIX "Use the portable form of every system call, also on Linux" OFF)

include(CheckSymbolExists)
include(CheckStructHasMember)
include(CheckCXXSourceCompiles)
include(CheckLinkerFlag)

set(CMAKE_REQUIRED_DEFINITIONS -D_GNU_SOURCE)
# Unnamed new files (O_TMPFILE), named by linkat through /proc/self/fd or
# AT_EMPTY_PATH; else a named temporary made with O_EXCL.
check_symbol_exists(O_TMPFILE fcntl.h VELKARO_HAVE_O_TMPFILE)
check_symbol_exists(AT_EMPTY_PATH fcntl.h VELKARO_HAVE_AT_EMPTY_PATH)
# A rename that never replaces (renameat2 RENAME_NOREPLACE); else link and unlink.
check_cxx_source_compiles([[
  #include <fcntl.h>
  #include <stdio.h>
  int main() { return renameat2(AT_FDCWD, "a", AT_FDCWD, "b", RENAME_NOREPLACE); }
]] VELKARO_HAVE_RENAMEAT2)
# The mount table: /proc/self/mounts on Linux, getmntinfo on the BSDs and
# macOS; neither: "/" is the one drive.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  set(VELKARO_HAVE_PROC_MOUNTS 1)
else()
  set(VELKARO_HAVE_PROC_MOUNTS 0)
endif()
check_symbol_exists(getmntinfo "sys/param.h;sys/ucred.h;sys/mount.h" VELKARO_HAVE_GETMNTINFO)
# The program's own path: /proc/self/exe, _NSGetExecutablePath (macOS),
# sysctl KERN_PROC_PATHNAME (FreeBSD); else found from argv[0] and PATH.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  set(VELKARO_HAVE_PROC_EXE 1)
else()
  set(VELKARO_HAVE_PROC_EXE 0)
endif()
check_symbol_exists(_NSGetExecutablePath mach-o/dyld.h VELKARO_HAVE_NSGETEXECUTABLEPATH)
check_symbol_exists(KERN_PROC_PATHNAME "sys/types.h;sys/sysctl.h" VELKARO_HAVE_KERN_PROC_PATHNAME)
# Nanoseconds of the modification time: st_mtim (POSIX 2008), st_mtimespec
# (Apple); else whole seconds.
check_struct_has_member("struct stat" st_mtim sys/stat.h VELKARO_HAVE_ST_MTIM LANGUAGE CXX)
check_struct_has_member("struct stat" st_mtimespec sys/stat.h VELKARO_HAVE_ST_MTIMESPEC
                        LANGUAGE CXX)
# A file's identity with its birth time (statx); else stat, with the birth
# time where struct stat has one (macOS, the BSDs).
check_cxx_source_compiles([[
  #include <fcntl.h>
  #include <sys/stat.h>
  #include <sys/sysmacros.h>
  int main() {
    struct statx x {};
    return statx(AT_FDCWD, "a", 0, STATX_BASIC_STATS | STATX_BTIME, &x) + int(makedev(1, 2));
  }
]] VELKARO_HAVE_STATX)
check_struct_has_member("struct stat" st_birthtimespec sys/stat.h VELKARO_HAVE_ST_BIRTHTIMESPEC
                        LANGUAGE CXX)
check_struct_has_member("struct stat" st_birthtim sys/stat.h VELKARO_HAVE_ST_BIRTHTIM
                        LANGUAGE CXX)
# Extended attributes, kept by a new copy of a file: Linux's calls or
# macOS's; elsewhere (FreeBSD's extattr) none are kept. Either form is the
# system's own, so the portable build keeps Linux's.
check_cxx_source_compiles([[
  #include <sys/xattr.h>
  int main() { return int(listxattr("a", nullptr, 0)) + fsetxattr(0, "n", "", 0, 0); }
]] VELKARO_HAVE_LINUX_XATTR)
check_cxx_source_compiles([[
  #include <sys/xattr.h>
  int main() { return int(listxattr("a", nullptr, 0, 0)) + fsetxattr(0, "n", "", 0, 0, 0); }
]] VELKARO_HAVE_DARWIN_XATTR)
# On macOS fsync reaches the drive's cache only; F_FULLFSYNC reaches its disk.
check_symbol_exists(F_FULLFSYNC fcntl.h VELKARO_HAVE_F_FULLFSYNC)
unset(CMAKE_REQUIRED_DEFINITIONS)

# GNU ld's flags for the command-line module (see src/CMakeLists.txt).
check_linker_flag(CXX "LINKER:--exclude-libs,ALL" VELKARO_HAVE_LD_EXCLUDE_LIBS)
check_linker_flag(CXX "LINKER:-Bsymbolic" VELKARO_HAVE_LD_BSYMBOLIC)

if(VELKARO_PORTABLE_POSIX)
  # statx stays: its birth time tells a file from a later one with the same
  # inode number, and the systems without statx have one in struct stat,
  # which Linux's lacks; forcing stat here would test a weaker identity than
  # any of them has.
  foreach(linux_form IN ITEMS O_TMPFILE AT_EMPTY_PATH RENAMEAT2 PROC_MOUNTS PROC_EXE)
    set(VELKARO_HAVE_${linux_form} 0)
  endforeach()
  message(STATUS "VELKARO_PORTABLE_POSIX: the portable form of every system call")
endif()
foreach(form IN ITEMS O_TMPFILE AT_EMPTY_PATH RENAMEAT2 PROC_MOUNTS GETMNTINFO PROC_EXE
                      NSGETEXECUTABLEPATH KERN_PROC_PATHNAME STATX ST_MTIM ST_MTIMESPEC
                      ST_BIRTHTIMESPEC ST_BIRTHTIM LINUX_XATTR DARWIN_XATTR F_FULLFSYNC)
  if(VELKARO_HAVE_${form})
    set(VELKARO_HAVE_${form} 1)
  else()
    set(VELKARO_HAVE_${form} 0)
  endif()
endforeach()
configure_file(${PROJECT_SOURCE_DIR}/src/platform/platform_config.hpp.in
               ${VELKARO_GENERATED_DIR}/platform_config.hpp @ONLY)
