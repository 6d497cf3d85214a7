tercet_test(framework_res_tests ${TEST_DIR}/ResLoaderTests.cpp ${TEST_DIR}/AssetTableTests.cpp)
