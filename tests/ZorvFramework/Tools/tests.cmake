tercet_test(framework_encrypt_tests ${TEST_DIR}/EncryptUtilTests.cpp)
tercet_test(SubtractiveRandomTests ${TEST_DIR}/SubtractiveRandomTests.cpp)
tercet_test(framework_tools_tests ${TEST_DIR}/AndroidNativeHelperTests.cpp ${TEST_DIR}/MathHelperTests.cpp
  ${TEST_DIR}/CustomExtensionsTests.cpp ${TEST_DIR}/ExtensionTextTests.cpp ${TEST_DIR}/ExtensionSceneTests.cpp
  ${TEST_DIR}/SmallTypesTests.cpp)
