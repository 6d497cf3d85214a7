tercet_test(host_appstore_tests ${TEST_DIR}/AppStoreTests.cpp ${TEST_DIR}/UpdateReviewTests.cpp)
