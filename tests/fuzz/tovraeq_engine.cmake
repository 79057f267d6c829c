orvel_add_fuzzer(fuzz_tovraeq_engine SOURCES ${CMAKE_CURRENT_LIST_DIR}/TovraEQEngineFuzz.cpp LIBS orvel_filters)
