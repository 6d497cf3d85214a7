tercet_test(framework_pool_tests ${TEST_DIR}/GameObjectPoolTests.cpp)
