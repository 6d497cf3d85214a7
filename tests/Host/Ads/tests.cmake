tercet_test(host_ads_tests ${TEST_DIR}/AdsTests.cpp)
