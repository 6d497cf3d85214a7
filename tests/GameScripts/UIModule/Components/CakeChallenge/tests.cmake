tercet_test(CakeChallengeTests ${TEST_DIR}/CakeChallengeTests.cpp)
target_compile_definitions(CakeChallengeTests PRIVATE TERCET_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
