# The board on the packed assets: built, played, saved and resumed.
tercet_test(BoardTests ${TEST_DIR}/BoardTests.cpp ${TEST_DIR}/BoardFuzzTests.cpp ${TEST_DIR}/BoardPictureTests.cpp)
target_compile_definitions(BoardTests PRIVATE TERCET_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  TERCET_APP_DIR="${TERCET_APP_DIR}" TERCET_BAKE_DIR="${CMAKE_BINARY_DIR}/content")
add_dependencies(BoardTests pack_assets)
