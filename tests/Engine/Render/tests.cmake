tercet_test(engine_render_tests
  ${TEST_DIR}/DrawListTests.cpp
  ${TEST_DIR}/PixelTests.cpp
  ${TEST_DIR}/CameraPassTests.cpp
  ${TEST_DIR}/HiddenQuadsTests.cpp
  ${TEST_DIR}/MipRunsTests.cpp)
