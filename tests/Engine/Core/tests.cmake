tercet_test(engine_core_tests
  ${TEST_DIR}/ObjectTests.cpp
  ${TEST_DIR}/FieldsTests.cpp
  ${TEST_DIR}/TaskTests.cpp
  ${TEST_DIR}/RandomTests.cpp
  ${TEST_DIR}/LogTests.cpp)
tercet_test(engine_text_time_tests ${TEST_DIR}/FormatTests.cpp ${TEST_DIR}/DateTimeTests.cpp)
# Its own binary: it counts every allocation.
tercet_test(engine_block_pool_tests ${TEST_DIR}/BlockPoolTests.cpp)
