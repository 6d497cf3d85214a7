tercet_test(DeviceTests
  ${TEST_DIR}/KeyValueStoreTests.cpp
  ${TEST_DIR}/DeviceToolsTests.cpp
  ${TEST_DIR}/NotificationTests.cpp)
target_compile_definitions(DeviceTests PRIVATE TERCET_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
