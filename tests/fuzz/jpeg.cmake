orvel_add_fuzzer(fuzz_jpeg SOURCES ${CMAKE_CURRENT_LIST_DIR}/JpegFuzz.cpp LIBS orvel_graphics)
