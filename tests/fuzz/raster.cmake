orvel_add_fuzzer(fuzz_raster SOURCES ${CMAKE_CURRENT_LIST_DIR}/RasterFuzz.cpp LIBS orvel_graphics)
