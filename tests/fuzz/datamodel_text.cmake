orvel_add_fuzzer(fuzz_datamodel_text SOURCES ${CMAKE_CURRENT_LIST_DIR}/DataModelTextFuzz.cpp LIBS orvel_datamodel)
