tercet_test(framework_timer_tests ${TEST_DIR}/HeapAndPoolTests.cpp ${TEST_DIR}/TimerTests.cpp ${TEST_DIR}/ThreadTests.cpp)
