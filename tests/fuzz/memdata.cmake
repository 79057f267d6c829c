orvel_add_fuzzer(fuzz_memdata SOURCES ${CMAKE_CURRENT_LIST_DIR}/MemDataFuzz.cpp LIBS orvel_core)
