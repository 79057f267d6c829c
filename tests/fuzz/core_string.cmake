orvel_add_fuzzer(fuzz_core_string SOURCES ${CMAKE_CURRENT_LIST_DIR}/CoreStringFuzz.cpp LIBS orvel_core)
