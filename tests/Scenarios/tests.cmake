# Whole-game scenarios on the packed assets.
tercet_test(MonkeyTests ${TEST_DIR}/MonkeyTests.cpp)
target_compile_definitions(MonkeyTests PRIVATE TERCET_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  TERCET_APP_DIR="${TERCET_APP_DIR}" TERCET_BAKE_DIR="${CMAKE_BINARY_DIR}/content")
add_dependencies(MonkeyTests pack_assets)
