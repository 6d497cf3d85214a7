tercet_test(framework_hotupdate_tests ${TEST_DIR}/HotUpdateTests.cpp)
target_link_libraries(framework_hotupdate_tests PRIVATE PkgConfig::OPENSSL PkgConfig::LIBZIP)
