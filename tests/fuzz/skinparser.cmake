orvel_add_fuzzer(fuzz_skinparser SOURCES ${CMAKE_CURRENT_LIST_DIR}/SkinParserFuzz.cpp LIBS orvel_skinparser)
