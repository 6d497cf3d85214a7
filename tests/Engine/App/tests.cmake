tercet_test(engine_app_tests
  ${TEST_DIR}/AppTests.cpp)
# The no-display test starts the game itself.
add_dependencies(engine_app_tests tercet)
target_compile_definitions(engine_app_tests PRIVATE TERCET_APP="$<TARGET_FILE:tercet>")
