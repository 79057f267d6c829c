find_package(ZLIB REQUIRED)
orvel_add_fuzzer(fuzz_png SOURCES ${CMAKE_CURRENT_LIST_DIR}/PngFuzz.cpp LIBS orvel_graphics ZLIB::ZLIB)
