orvel_add_fuzzer(fuzz_swept SOURCES ${CMAKE_CURRENT_LIST_DIR}/SweptFuzz.cpp LIBS orvel_math)
