# The man page gets its section of patch keys from the same tables as
# `velkaro schema`, at build time (velkaro-man-keys, src/CMakeLists.txt). A
# cross build that cannot run the tool installs the page without it (the page
# points to `velkaro schema`). In the top directory, beside the packaging that
# compresses the page.
set(man_page ${PROJECT_BINARY_DIR}/doc/velkaro.1)
if(CMAKE_CROSSCOMPILING AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
  add_custom_command(OUTPUT ${man_page}
    COMMAND ${CMAKE_COMMAND} -E copy ${man_page}.configured ${man_page}
    DEPENDS ${man_page}.configured VERBATIM)
else()
  add_custom_command(OUTPUT ${man_page}
    COMMAND velkaro-man-keys ${man_page}.configured ${man_page}
    DEPENDS velkaro-man-keys ${man_page}.configured
    COMMENT "Writing the man page with its patch keys" VERBATIM)
endif()
add_custom_target(velkaro-man-page ALL DEPENDS ${man_page})
# The page is written once, before anything that reads it.
if(TARGET velkaro-docs)
  add_dependencies(velkaro-docs velkaro-man-page)
endif()
