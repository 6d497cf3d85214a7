tercet_test(engine_assets_tests
  ${TEST_DIR}/TemplateTests.cpp
  ${TEST_DIR}/AssetsTests.cpp)
