tercet_test(framework_helpers_tests ${TEST_DIR}/HelperTests.cpp ${TEST_DIR}/DateHelperTests.cpp
  ${TEST_DIR}/RegexHelperTests.cpp)
