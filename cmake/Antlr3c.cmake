# The ANTLR3 C runtime as target orvel_antlr3c. Its antlr3config.h differs per architecture, and Debian's
# -dev package cannot be installed for two at once: a 32-bit build takes the headers from the i386 package,
# unpacked into its own build tree, and links the i386 runtime library installed by tools/setup-deps.
add_library(orvel_antlr3c INTERFACE)
if(NOT CMAKE_LIBRARY_ARCHITECTURE STREQUAL "i386-linux-gnu")
  target_link_libraries(orvel_antlr3c INTERFACE antlr3c)
  return()
endif()

set(unpacked "${PROJECT_BINARY_DIR}/antlr3c-i386")
if(NOT EXISTS "${unpacked}/usr/include/antlr3config.h")
  file(MAKE_DIRECTORY "${unpacked}/deb")
  execute_process(COMMAND apt-get download libantlr3c-dev:i386
    WORKING_DIRECTORY "${unpacked}/deb" RESULT_VARIABLE failed OUTPUT_QUIET)
  file(GLOB deb "${unpacked}/deb/libantlr3c-dev_*_i386.deb")
  if(failed OR NOT deb)
    message(FATAL_ERROR "could not download libantlr3c-dev:i386 (run tools/setup-deps)")
  endif()
  execute_process(COMMAND dpkg -x ${deb} "${unpacked}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "could not unpack ${deb}")
  endif()
endif()
set(runtime /usr/lib/i386-linux-gnu/libantlr3c-3.4.so.0)
if(NOT EXISTS "${runtime}")
  message(FATAL_ERROR "libantlr3c-3.4-0:i386 is not installed (run tools/setup-deps)")
endif()
# Before the system folder, so that the i386 antlr3config.h wins over the installed 64-bit one.
target_include_directories(orvel_antlr3c BEFORE INTERFACE "${unpacked}/usr/include")
target_link_libraries(orvel_antlr3c INTERFACE "${runtime}")
