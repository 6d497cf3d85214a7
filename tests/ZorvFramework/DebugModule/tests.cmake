tercet_test(framework_debug_tests ${TEST_DIR}/DebugToolsTests.cpp ${TEST_DIR}/LogTests.cpp)
