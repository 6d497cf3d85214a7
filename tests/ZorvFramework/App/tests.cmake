tercet_test(framework_app_tests ${TEST_DIR}/AppTests.cpp)
