# What a Windows build takes from the build machine: the header-only libraries
# (toml++, nlohmann-json, CLI11) and GoogleTest's sources, all from Debian's
# packages. The headers are reached through a folder of their own: the host's
# /usr/include on a cross compiler's path would hide the target's C library.
set(velkaro_host_include ${PROJECT_BINARY_DIR}/host-include)
file(MAKE_DIRECTORY ${velkaro_host_include})
foreach(dir IN ITEMS toml++ nlohmann CLI)
  find_path(velkaro_host_${dir} ${dir} PATHS /usr/include /usr/local/include
            NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(NOT velkaro_host_${dir})
    message(FATAL_ERROR "The headers ${dir}/ are missing: install libtomlplusplus-dev, "
                        "nlohmann-json3-dev and libcli11-dev")
  endif()
  file(CREATE_LINK ${velkaro_host_${dir}}/${dir} ${velkaro_host_include}/${dir} SYMBOLIC)
endforeach()

add_library(CLI11::CLI11 INTERFACE IMPORTED)
set_target_properties(CLI11::CLI11 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${velkaro_host_include})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${velkaro_host_include})
set(TOMLPLUSPLUS_INCLUDE_DIR ${velkaro_host_include})

# Unicode Win32 calls only; nothing of the old ANSI ones.
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0A00)

if(VELKARO_TESTS AND NOT TARGET GTest::gtest)
  set(velkaro_gtest_src /usr/src/googletest CACHE PATH "GoogleTest's sources (libgtest-dev)")
  if(NOT EXISTS ${velkaro_gtest_src}/CMakeLists.txt)
    message(FATAL_ERROR "GoogleTest's sources are not in ${velkaro_gtest_src}: install libgtest-dev")
  endif()
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
  add_subdirectory(${velkaro_gtest_src} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # Not our code: its warnings are not ours to mend.
  target_compile_options(gtest PRIVATE -w)
  target_compile_options(gtest_main PRIVATE -w)
endif()

# The release archive, velkaro-VERSION-windows-x86_64.zip: the program, the
# README and the licence in one folder (`bash scripts/package-windows.sh`).
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION .)
if(EXISTS ${PROJECT_SOURCE_DIR}/LICENSE)
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION .)
endif()
set(CPACK_PACKAGE_NAME velkaro)
set(CPACK_PACKAGE_VENDOR "The Velkaro developers")
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME velkaro-${PROJECT_VERSION}-windows-x86_64)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES TRUE)
include(CPack)
