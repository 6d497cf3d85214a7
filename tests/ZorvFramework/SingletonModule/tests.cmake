tercet_test(framework_singleton_tests ${TEST_DIR}/SingletonTests.cpp)
