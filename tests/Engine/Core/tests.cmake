tercet_test(engine_core_tests
  ${TEST_DIR}/ObjectTests.cpp
  ${TEST_DIR}/FieldsTests.cpp
  ${TEST_DIR}/TaskTests.cpp)
