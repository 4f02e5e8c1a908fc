# What `cmake --install` puts beside the program (the documentation, the
# completions), and the packages CPack makes of that one install tree:
#   a .deb (dependencies by dpkg-shlibdeps) and a relocatable .tar.gz.
# `bash scripts/package.sh` builds and makes both.
set(VELKARO_PACKAGE_CONTACT "The Velkaro developers <velkaro@example.org>"
    CACHE STRING "Maintainer of the packages")

find_program(GZIP_EXECUTABLE gzip REQUIRED)
set(velkaro_doc_build ${PROJECT_BINARY_DIR}/doc)

# The licence once more, in the machine-readable form of Debian's copyright files.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
string(REGEX REPLACE "^MIT License\n\n" "" licence "${licence}")
string(REGEX MATCH "^Copyright \\(c\\) ([^\n]*)" notice "${licence}")
set(notice "${CMAKE_MATCH_1}")
string(REGEX REPLACE "\n\n" "\n.\n" licence "${licence}")
string(REGEX REPLACE "\n$" "" licence "${licence}")
string(REGEX REPLACE "\n" "\n " licence "${licence}")
file(WRITE ${velkaro_doc_build}/copyright.new
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: velkaro

Files: *
Copyright: ${notice}
License: Expat

License: Expat
 ${licence}
")
file(COPY_FILE ${velkaro_doc_build}/copyright.new ${velkaro_doc_build}/copyright ONLY_IF_DIFFERENT)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${velkaro_doc_build}/changelog @ONLY)

# Compressed as Debian wants them, without a name or time in the header, so
# that two builds give the same bytes.
set(velkaro_gzipped)
foreach(file IN ITEMS velkaro.1 changelog)
  add_custom_command(OUTPUT ${velkaro_doc_build}/${file}.gz
    COMMAND ${GZIP_EXECUTABLE} -9nf -k ${velkaro_doc_build}/${file}
    DEPENDS ${velkaro_doc_build}/${file}
    VERBATIM)
  list(APPEND velkaro_gzipped ${velkaro_doc_build}/${file}.gz)
endforeach()
add_custom_target(velkaro-docs ALL DEPENDS ${velkaro_gzipped})

install(FILES ${velkaro_doc_build}/velkaro.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES README.md LICENSE ${velkaro_doc_build}/copyright ${velkaro_doc_build}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Completions where each shell looks: bash-completion and fish under the
# data directory; zsh in Debian's vendor-completions for /usr, else in the
# site-functions of the prefix (Homebrew's, FreeBSD's).
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr" AND EXISTS /etc/debian_version)
  set(velkaro_zsh_dir ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)
else()
  set(velkaro_zsh_dir ${CMAKE_INSTALL_DATADIR}/zsh/site-functions)
endif()
set(VELKARO_ZSH_COMPLETION_DIR ${velkaro_zsh_dir} CACHE PATH "Where zsh completion functions go")
install(FILES completions/velkaro.bash RENAME velkaro
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES completions/_velkaro DESTINATION ${VELKARO_ZSH_COMPLETION_DIR})
install(FILES completions/velkaro.fish DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d)

set(CPACK_PACKAGE_NAME velkaro)
set(CPACK_PACKAGE_VENDOR "The Velkaro developers")
set(CPACK_PACKAGE_CONTACT "${VELKARO_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "ship data and pilot file editor for the game X-Wing")
set(CPACK_PACKAGE_DESCRIPTION
"Velkaro is a full-screen terminal editor for the flight-model table that the
1993 game X-Wing keeps in its overlay files (all four releases): each craft's
names, engine power, shields, hull, speed, manoeuvring, weapons and weapon
racks, and three game-wide patches. It copies ship data between slots and
imports it from another overlay file, and edits pilot files. Its command line
prints files as TOML or JSON, compares them and applies patches (mods).")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_GENERATOR DEB TGZ)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # velkaro_3.0.0_amd64.deb
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)

string(TOLOWER "${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR}" velkaro_platform)
set(CPACK_PACKAGE_FILE_NAME velkaro-${PROJECT_VERSION}-${velkaro_platform})

include(CPack)
