tercet_test(framework_serialize_tests ${TEST_DIR}/NrbfTests.cpp ${TEST_DIR}/SerializeTests.cpp)
