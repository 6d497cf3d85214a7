tercet_test(engine_ui_tests
  ${TEST_DIR}/RectTransformTests.cpp
  ${TEST_DIR}/GraphicsTests.cpp
  ${TEST_DIR}/EventTests.cpp
  ${TEST_DIR}/LayoutTests.cpp
  ${TEST_DIR}/WidgetTests.cpp
  ${TEST_DIR}/ShowcaseTests.cpp
  ${TEST_DIR}/LineRendererTests.cpp)
