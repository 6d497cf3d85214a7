tercet_test(framework_encrypt_tests ${TEST_DIR}/EncryptUtilTests.cpp)
