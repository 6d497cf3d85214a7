# The game screen on the packed assets: opened, drawn and its tutorials played.
tercet_test(GameScreenTests ${TEST_DIR}/GameScreenTests.cpp)
target_compile_definitions(GameScreenTests PRIVATE TERCET_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  TERCET_APP_DIR="${TERCET_APP_DIR}")
add_dependencies(GameScreenTests pack_assets)
