tercet_test(DeviceTests
  ${TEST_DIR}/KeyValueStoreTests.cpp
  ${TEST_DIR}/DeviceToolsTests.cpp)
target_compile_definitions(DeviceTests PRIVATE TERCET_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
