tercet_test(engine_text_tests
  ${TEST_DIR}/TextLayoutTests.cpp
  ${TEST_DIR}/TextPictureTests.cpp)
