tercet_test(engine_automation_tests
  ${TEST_DIR}/AutomationTests.cpp)
target_link_libraries(engine_automation_tests PRIVATE nlohmann_json::nlohmann_json)
