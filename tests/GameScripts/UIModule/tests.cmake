tercet_test(TurnTableTests ${TEST_DIR}/TurnTableTests.cpp)
target_compile_definitions(TurnTableTests PRIVATE TERCET_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
