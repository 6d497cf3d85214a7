tercet_test(framework_download_tests ${TEST_DIR}/HttpDownloaderTests.cpp ${TEST_DIR}/ResDownloaderTests.cpp)
target_link_libraries(framework_download_tests PRIVATE PkgConfig::OPENSSL)
