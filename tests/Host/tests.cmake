tercet_test(host_tests ${TEST_DIR}/PreferencesTests.cpp ${TEST_DIR}/HttpTests.cpp ${TEST_DIR}/JavaBridgeTests.cpp)
target_link_libraries(host_tests PRIVATE PkgConfig::OPENSSL)
