tercet_test(framework_inputer_tests ${TEST_DIR}/InputerTests.cpp)
