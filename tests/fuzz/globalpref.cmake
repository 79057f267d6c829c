orvel_add_fuzzer(fuzz_globalpref SOURCES ${CMAKE_CURRENT_LIST_DIR}/GlobalPrefFuzz.cpp LIBS orvel_plugin)
