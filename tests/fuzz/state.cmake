orvel_add_fuzzer(fuzz_state SOURCES ${CMAKE_CURRENT_LIST_DIR}/StateFuzz.cpp LIBS orvel_plugin)
