tercet_test(host_store_tests ${TEST_DIR}/StoreTests.cpp)
