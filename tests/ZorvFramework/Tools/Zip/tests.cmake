tercet_test(framework_zip_tests ${TEST_DIR}/ZipTests.cpp)
target_link_libraries(framework_zip_tests PRIVATE PkgConfig::LIBZIP)
