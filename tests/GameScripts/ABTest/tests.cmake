tercet_test(ABTestTests ${TEST_DIR}/ABTestTests.cpp)
target_compile_definitions(ABTestTests PRIVATE TERCET_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
