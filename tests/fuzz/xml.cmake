orvel_add_fuzzer(fuzz_xml SOURCES ${CMAKE_CURRENT_LIST_DIR}/XmlFuzz.cpp LIBS orvel_core)
