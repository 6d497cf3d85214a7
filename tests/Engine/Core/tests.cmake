tercet_test(engine_core_tests
  ${TEST_DIR}/ObjectTests.cpp
  ${TEST_DIR}/FieldsTests.cpp
  ${TEST_DIR}/TaskTests.cpp
  ${TEST_DIR}/RandomTests.cpp
  ${TEST_DIR}/LogTests.cpp)
tercet_test(engine_text_time_tests ${TEST_DIR}/FormatTests.cpp ${TEST_DIR}/DateTimeTests.cpp)
