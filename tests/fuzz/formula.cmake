orvel_add_fuzzer(fuzz_formula SOURCES ${CMAKE_CURRENT_LIST_DIR}/FormulaFuzz.cpp LIBS orvel_math orvel_formula)
