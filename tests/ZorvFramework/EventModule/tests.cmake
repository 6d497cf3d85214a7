tercet_test(framework_event_tests ${TEST_DIR}/EventTests.cpp)
