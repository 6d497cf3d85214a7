tercet_test(framework_net_tests ${TEST_DIR}/NetHelperTests.cpp)
target_link_libraries(framework_net_tests PRIVATE PkgConfig::OPENSSL PkgConfig::ZLIB)
