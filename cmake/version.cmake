# The one version, from project(): a configured header for the program
# (velkaro_version, an interface library), the man page with it in its
# header, and at every build the `git describe` of a checkout, which only
# `--version` shows (build_id.hpp, rewritten only when it changes).
set(VELKARO_GENERATED_DIR ${PROJECT_BINARY_DIR}/generated)
configure_file(${PROJECT_SOURCE_DIR}/src/version.hpp.in
               ${VELKARO_GENERATED_DIR}/velkaro_version.hpp @ONLY)
# The page's section of patch keys is added at build time (src/CMakeLists.txt).
configure_file(${PROJECT_SOURCE_DIR}/doc/velkaro.1.in ${PROJECT_BINARY_DIR}/doc/velkaro.1.configured
               @ONLY)

add_library(velkaro_version INTERFACE)
target_include_directories(velkaro_version INTERFACE ${VELKARO_GENERATED_DIR})

find_package(Git QUIET)
add_custom_target(velkaro-build-id
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DGIT=${GIT_EXECUTABLE}
          -DVERSION=${PROJECT_VERSION} -DOUTPUT=${VELKARO_GENERATED_DIR}/build_id.hpp
          -P ${PROJECT_SOURCE_DIR}/cmake/build_id.cmake
  BYPRODUCTS ${VELKARO_GENERATED_DIR}/build_id.hpp
  COMMENT "Reading the git description of the sources"
  VERBATIM)
