# libFuzzer targets, each beside the code it covers (src/<dir>/fuzz/*_fuzz.cpp),
# and their seed corpora, written by velkaro-fuzz-seeds from the project's own
# generator into <build>/fuzz/seeds/<target>. Needs clang and its fuzzer runtime
# (Debian: clang, libclang-rt-14-dev); any other compiler skips them.
#
# With VELKARO_FUZZ every target of the build is instrumented for coverage and
# built under AddressSanitizer and UndefinedBehaviorSanitizer, so such a build
# wants a directory of its own: scripts/fuzz.sh uses build-fuzz. `fuzz` builds
# the targets and the seeds.
option(VELKARO_FUZZ "Build the libFuzzer targets (clang only)" OFF)

if(NOT VELKARO_FUZZ)
  return()
endif()
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(STATUS "VELKARO_FUZZ: libFuzzer needs clang, this is ${CMAKE_CXX_COMPILER_ID}; "
                 "no fuzz targets")
  return()
endif()

include(CheckCXXSourceCompiles)
set(CMAKE_REQUIRED_LINK_OPTIONS -fsanitize=fuzzer)
check_cxx_source_compiles([[
  #include <cstddef>
  #include <cstdint>
  extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return 0; }
]] VELKARO_HAVE_LIBFUZZER)
unset(CMAKE_REQUIRED_LINK_OPTIONS)
if(NOT VELKARO_HAVE_LIBFUZZER)
  message(FATAL_ERROR "VELKARO_FUZZ: clang cannot link -fsanitize=fuzzer; "
                      "install its fuzzer runtime (Debian: libclang-rt-14-dev)")
endif()

add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                    -fno-sanitize-recover=all)
add_link_options(-fsanitize=address,undefined)

set(VELKARO_FUZZ_DIR ${PROJECT_BINARY_DIR}/fuzz)
add_custom_target(fuzz)

# The libraries named are defined later, under src/; CMake links them by name.
function(velkaro_fuzz_target name source)
  add_executable(${name} ${PROJECT_SOURCE_DIR}/${source})
  target_link_libraries(${name} PRIVATE ${ARGN})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VELKARO_FUZZ_DIR})
  add_dependencies(fuzz ${name})
endfunction()

velkaro_fuzz_target(overlay_fuzz src/ovl/fuzz/overlay_fuzz.cpp velkaro_ovl)
velkaro_fuzz_target(import_fuzz src/edit/fuzz/import_fuzz.cpp velkaro_edit)
velkaro_fuzz_target(pilot_fuzz src/plt/fuzz/pilot_fuzz.cpp velkaro_pilotfile)
velkaro_fuzz_target(input_decoder_fuzz src/ui/term/fuzz/input_decoder_fuzz.cpp velkaro_term)
velkaro_fuzz_target(numeric_text_fuzz src/text/fuzz/numeric_text_fuzz.cpp velkaro_text)
velkaro_fuzz_target(rack_picture_fuzz src/weapons/fuzz/rack_picture_fuzz.cpp velkaro_weapons)
velkaro_fuzz_target(patch_fuzz src/cli/fuzz/patch_fuzz.cpp velkaro_cli velkaro_gen)
velkaro_fuzz_target(byte_patch_fuzz src/cli/fuzz/byte_patch_fuzz.cpp velkaro_cli)
velkaro_fuzz_target(journal_fuzz src/platform/fuzz/journal_fuzz.cpp velkaro_platform)

add_executable(velkaro-fuzz-seeds ${PROJECT_SOURCE_DIR}/tools/fuzz/fuzz_seeds.cpp)
target_link_libraries(velkaro-fuzz-seeds PRIVATE velkaro_gen velkaro_term velkaro_cli velkaro_weapons)
set_target_properties(velkaro-fuzz-seeds PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VELKARO_FUZZ_DIR})

# Written afresh whenever the writer (and so the generator) changes.
add_custom_command(
  OUTPUT ${VELKARO_FUZZ_DIR}/seeds.stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${VELKARO_FUZZ_DIR}/seeds
  COMMAND velkaro-fuzz-seeds ${VELKARO_FUZZ_DIR}/seeds
  COMMAND ${CMAKE_COMMAND} -E touch ${VELKARO_FUZZ_DIR}/seeds.stamp
  DEPENDS velkaro-fuzz-seeds
  COMMENT "Writing the fuzz seed corpora"
  VERBATIM)
add_custom_target(fuzz-seeds DEPENDS ${VELKARO_FUZZ_DIR}/seeds.stamp)
add_dependencies(fuzz fuzz-seeds)
