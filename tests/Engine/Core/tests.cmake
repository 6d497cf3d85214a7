tercet_test(engine_core_tests
  ${TEST_DIR}/ObjectTests.cpp
  ${TEST_DIR}/FieldsTests.cpp
  ${TEST_DIR}/TaskTests.cpp)
tercet_test(engine_text_time_tests ${TEST_DIR}/FormatTests.cpp ${TEST_DIR}/DateTimeTests.cpp)
