# cmake -DSOURCE_DIR=... -DGIT=... -DVERSION=... -DOUTPUT=... -P build_id.cmake
# Writes OUTPUT with the version line of `--version`: VERSION, and after it
# the `git describe` of SOURCE_DIR when that is the top of a git checkout
# (not when an unpacked archive lies inside some other repository).
set(line "${VERSION}")
if(GIT)
  execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} rev-parse --show-toplevel
                  OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE top_status ERROR_QUIET)
  if(top_status EQUAL 0)
    file(REAL_PATH "${top}" top)
    file(REAL_PATH "${SOURCE_DIR}" source)
  endif()
  if(top_status EQUAL 0 AND top STREQUAL source)
    execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} describe --tags --always --dirty
                    OUTPUT_VARIABLE described OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE described_status ERROR_QUIET)
    if(described_status EQUAL 0 AND NOT described STREQUAL "")
      set(line "${VERSION} (${described})")
    endif()
  endif()
endif()
set(text "// Written at every build by cmake/build_id.cmake.\n#pragma once\n#define VELKARO_VERSION_LINE \"${line}\"\n")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
endif()
if(NOT old STREQUAL text)
  file(WRITE ${OUTPUT} "${text}")
endif()
