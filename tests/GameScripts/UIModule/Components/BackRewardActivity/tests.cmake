tercet_test(BackRewardTests ${TEST_DIR}/BackRewardTests.cpp)
target_compile_definitions(BackRewardTests PRIVATE TERCET_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
