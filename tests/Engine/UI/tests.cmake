tercet_test(engine_ui_tests
  ${TEST_DIR}/RectTransformTests.cpp)
