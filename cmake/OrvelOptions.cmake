# Project-wide compiler settings and the helpers every subsystem uses.

add_library(orvel_options INTERFACE)
target_compile_options(orvel_options INTERFACE
  $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra -Wno-unused-parameter>
  $<$<BOOL:${ORVEL_WERROR}>:-Werror>)
target_include_directories(orvel_options INTERFACE ${PROJECT_SOURCE_DIR})

if(ORVEL_SANITIZERS)
  add_compile_options(-fsanitize=${ORVEL_SANITIZERS} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  # GCC's flow analysis reports uninitialised values that sanitizer instrumentation invents.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-Wno-maybe-uninitialized)
  endif()
  add_link_options(-fsanitize=${ORVEL_SANITIZERS})
endif()

# orvel_add_library(NAME [DEPS dep...] [EXCLUDE subfolder...])
# Builds every .cpp/.c below the calling folder into one static library, except in the EXCLUDE
# sub-folders (given relative to the calling folder), which build targets of their own.
function(orvel_add_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  foreach(sub IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${sub}/")
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC orvel_options ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  else()
    # A subsystem whose folder is still empty: nothing to compile yet.
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE orvel_options ${ARG_DEPS})
  endif()
endfunction()

if(ORVEL_BUILD_FUZZ)
  # Coverage for libFuzzer in every library the fuzzers link.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# Adds every direct sub-folder of the calling folder that has a CMakeLists.txt.
function(orvel_add_child_folders)
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
