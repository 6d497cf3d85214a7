tercet_test(SubtractiveRandomTests ${TEST_DIR}/SubtractiveRandomTests.cpp)
