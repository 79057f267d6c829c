orvel_add_fuzzer(fuzz_skinstate SOURCES ${CMAKE_CURRENT_LIST_DIR}/SkinModelStateFuzz.cpp LIBS orvel_skinengine orvel_datamodel)
