tercet_test(engine_platform_tests
  ${TEST_DIR}/PlatformTests.cpp)
