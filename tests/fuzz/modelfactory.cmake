if(TARGET orvel_skinmodelfactory)
  orvel_add_fuzzer(fuzz_modelfactory SOURCES ${CMAKE_CURRENT_LIST_DIR}/ModelFactoryFuzz.cpp
    LIBS orvel_skinmodelfactory)
endif()
