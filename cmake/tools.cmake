# `format` rewrites the sources in place with .clang-format; `format-check` only reports;
# `tidy` runs clang-tidy with .clang-tidy over the compilation database of this build.
# Each target exists only when its tool is installed.
file(GLOB_RECURSE velkaro_format_files CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/src/*.cpp ${PROJECT_SOURCE_DIR}/src/*.hpp
     ${PROJECT_SOURCE_DIR}/tools/*.cpp ${PROJECT_SOURCE_DIR}/tools/*.hpp
     ${PROJECT_SOURCE_DIR}/tests/*.cpp ${PROJECT_SOURCE_DIR}/tests/*.hpp)

find_program(CLANG_FORMAT_EXE NAMES clang-format clang-format-19 clang-format-16 clang-format-14)
if(CLANG_FORMAT_EXE)
  add_custom_target(format
    COMMAND ${CLANG_FORMAT_EXE} -i --style=file ${velkaro_format_files}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMENT "Formatting sources with clang-format"
    VERBATIM)
  add_custom_target(format-check
    COMMAND ${CLANG_FORMAT_EXE} --dry-run --Werror --style=file ${velkaro_format_files}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMENT "Checking source formatting with clang-format"
    VERBATIM)
endif()

# Only the program's and generator's own translation units: the test programs pull in
# GoogleTest macros that set off checks nobody will fix. run-clang-tidy, where installed,
# runs the files in parallel.
find_program(CLANG_TIDY_EXE NAMES clang-tidy clang-tidy-19 clang-tidy-16 clang-tidy-14)
find_program(RUN_CLANG_TIDY_EXE NAMES run-clang-tidy run-clang-tidy-19 run-clang-tidy-16
                                      run-clang-tidy-14)
if(CLANG_TIDY_EXE AND RUN_CLANG_TIDY_EXE)
  add_custom_target(tidy
    COMMAND ${RUN_CLANG_TIDY_EXE} -clang-tidy-binary ${CLANG_TIDY_EXE} -p ${PROJECT_BINARY_DIR}
            -quiet "^${PROJECT_SOURCE_DIR}/(src|tools)/.*\\.cpp$"
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMENT "Running clang-tidy"
    VERBATIM)
elseif(CLANG_TIDY_EXE)
  file(GLOB_RECURSE velkaro_tidy_files CONFIGURE_DEPENDS
       ${PROJECT_SOURCE_DIR}/src/*.cpp ${PROJECT_SOURCE_DIR}/tools/*.cpp)
  add_custom_target(tidy
    COMMAND ${CLANG_TIDY_EXE} -p ${PROJECT_BINARY_DIR} --quiet ${velkaro_tidy_files}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMENT "Running clang-tidy"
    VERBATIM)
endif()
