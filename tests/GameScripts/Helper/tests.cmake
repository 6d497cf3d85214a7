tercet_test(TileHelperTests ${TEST_DIR}/TileHelperTests.cpp)
target_compile_definitions(TileHelperTests PRIVATE TERCET_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  TERCET_APP_DIR="${TERCET_APP_DIR}" TERCET_BAKE_DIR="${CMAKE_BINARY_DIR}/content")
