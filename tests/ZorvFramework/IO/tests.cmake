tercet_test(framework_io_tests ${TEST_DIR}/FileTests.cpp)
