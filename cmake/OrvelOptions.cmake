# Project-wide compiler settings and the helpers every subsystem uses.

add_library(orvel_options INTERFACE)
# -pthread everywhere (the pkg-config flags of cairo and pango add it to some targets): one precompiled header
# then fits every target.
target_compile_options(orvel_options INTERFACE
  -pthread
  $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra -Wno-unused-parameter>
  $<$<BOOL:${ORVEL_WERROR}>:-Werror>)
target_include_directories(orvel_options INTERFACE ${PROJECT_SOURCE_DIR})

# __FILE__ (assertion and test failure messages) names sources relative to the checkout, so that an object
# compiled in one clone is the same in another and a shared compiler cache serves both.
add_compile_options(-fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=)

# Linking with lld takes a quarter of the time of the default linker; the many test programs make that count.
option(ORVEL_LLD "Link with lld when it is installed" OFF)
if(ORVEL_LLD)
  find_program(ORVEL_LLD_PROGRAM NAMES ld.lld)
  if(ORVEL_LLD_PROGRAM)
    add_link_options(-fuse-ld=lld)
  else()
    message(STATUS "ld.lld not found: linking with the default linker")
  endif()
endif()

if(ORVEL_SANITIZERS)
  add_compile_options(-fsanitize=${ORVEL_SANITIZERS} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  # GCC's flow analysis reports uninitialised values that sanitizer instrumentation invents.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-Wno-maybe-uninitialized)
  endif()
  add_link_options(-fsanitize=${ORVEL_SANITIZERS})
endif()

# A library loaded by path: under AddressSanitizer its thread-local block is aligned so that the leak checker reads
# it right (cmake/SanitizerTlsAlignment.cpp).
function(orvel_loaded_module target)
  if(ORVEL_SANITIZERS MATCHES "address")
    target_sources(${target} PRIVATE "${PROJECT_SOURCE_DIR}/cmake/SanitizerTlsAlignment.cpp")
  endif()
endfunction()

# Faster full builds: sources compiled in batches (one translation unit per batch) and the common heavy headers
# precompiled once. Both are off by default so that a plain build compiles file by file; the test runner and
# the demo turn them on. Every source must still build on its own.
option(ORVEL_UNITY_BUILD "Compile each library's sources in batches" OFF)
set(ORVEL_UNITY_BATCH_SIZE 16 CACHE STRING "Sources per batch when ORVEL_UNITY_BUILD is on")
option(ORVEL_PCH "Precompile the standard library headers (and GoogleTest for the tests)" OFF)
# Clang records the headers' modification times in a precompiled header and refuses it once they differ: one
# restored by ccache in a fresh clone would fail every source that is not a cache hit too.
if(ORVEL_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:SHELL:-Xclang -fno-pch-timestamp>")
endif()
if(ORVEL_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # A class holding a type of an anonymous namespace is reported once its source is included in a batch.
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
endif()

# orvel_use_unity(TARGET): the target's sources (a library's or a test program's) compile in batches when
# ORVEL_UNITY_BUILD is on; tools and benchmarks keep one translation unit per file.
function(orvel_use_unity target)
  if(ORVEL_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ORVEL_UNITY_BATCH_SIZE})
  endif()
endfunction()

# orvel_outside_batches(TARGET target | SOURCES source...): the target's sources, or these sources of the
# calling folder, compile one by one. For sources that see the X11 headers: their macros (None, Status, Bool, ...)
# would break the names of every source after them in a batch.
function(orvel_outside_batches)
  cmake_parse_arguments(ARG "" "TARGET" "SOURCES" ${ARGN})
  if(ARG_TARGET)
    set_target_properties(${ARG_TARGET} PROPERTIES UNITY_BUILD OFF)
  endif()
  if(ARG_SOURCES)
    set_source_files_properties(${ARG_SOURCES} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
endfunction()

set(ORVEL_PCH_HEADERS
  <algorithm> <atomic> <chrono> <cmath> <cstdint> <cstdio> <cstdlib> <cstring> <functional> <limits> <list> <map>
  <memory> <mutex> <string> <thread> <type_traits> <unordered_map> <utility> <vector>)

# Called once every target is defined. Sources with options of their own (the SIMD kernels) keep out of the
# batches (CMake does that itself) and out of the precompiled header, which was built without their options.
function(orvel_finish_fast_build)
  if(ORVEL_PCH)
    _orvel_finish_directory(${PROJECT_SOURCE_DIR})
  endif()
endfunction()

function(_orvel_finish_directory dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(target_dir ${target} SOURCE_DIR)
    foreach(source IN LISTS sources)
      if(NOT source MATCHES "\\.(cpp|cc)$")
        continue()
      endif()
      if(NOT IS_ABSOLUTE ${source})
        set(source ${target_dir}/${source})
      endif()
      get_source_file_property(options ${source} DIRECTORY ${target_dir} COMPILE_OPTIONS)
      if(options)
        set_source_files_properties(${source} DIRECTORY ${target_dir} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
      endif()
    endforeach()
  endforeach()
  get_property(children DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(child IN LISTS children)
    _orvel_finish_directory(${child})
  endforeach()
endfunction()

# orvel_use_pch(TARGET [FROM pch-target]): the target's C++ sources start from the shared precompiled header.
function(orvel_use_pch target)
  cmake_parse_arguments(ARG "" "FROM" "" ${ARGN})
  if(NOT ORVEL_PCH)
    return()
  endif()
  if(NOT ARG_FROM)
    set(ARG_FROM orvel_pch)
  endif()
  target_precompile_headers(${target} REUSE_FROM ${ARG_FROM})
endfunction()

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
    orvel_use_pch(${name})
    orvel_use_unity(${name})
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

if(ORVEL_PCH)
  # One precompiled header for every library, built once (after every project-wide
  # option above, which it must share); targets reuse it.
  add_library(orvel_pch STATIC ${CMAKE_CURRENT_LIST_DIR}/pch.cpp)
  target_link_libraries(orvel_pch PRIVATE orvel_options)
  target_precompile_headers(orvel_pch PRIVATE ${ORVEL_PCH_HEADERS})
endif()
