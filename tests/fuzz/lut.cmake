orvel_add_fuzzer(fuzz_lut SOURCES ${CMAKE_CURRENT_LIST_DIR}/LUTFuzz.cpp LIBS orvel_math)
