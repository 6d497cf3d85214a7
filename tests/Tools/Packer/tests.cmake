tercet_test(packer_tests
  ${TEST_DIR}/PackerTests.cpp
  ${TEST_DIR}/IndexTests.cpp)
target_link_libraries(packer_tests PRIVATE packer_lib)
