# Whole-game scenarios on the packed assets.
tercet_test(MonkeyTests ${TEST_DIR}/MonkeyTests.cpp)
target_compile_definitions(MonkeyTests PRIVATE TERCET_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  TERCET_APP_DIR="${TERCET_APP_DIR}" TERCET_BAKE_DIR="${CMAKE_BINARY_DIR}/content")
add_dependencies(MonkeyTests pack_assets)
tercet_test(DamageTests ${TEST_DIR}/DamageTests.cpp)
target_compile_definitions(DamageTests PRIVATE TERCET_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  TERCET_APP_DIR="${TERCET_APP_DIR}" TERCET_BAKE_DIR="${CMAKE_BINARY_DIR}/content")
add_dependencies(DamageTests pack_assets)
target_link_libraries(DamageTests PRIVATE PkgConfig::SQLITE)
tercet_test(KillsTests ${TEST_DIR}/KillsTests.cpp)
target_compile_definitions(KillsTests PRIVATE TERCET_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  TERCET_APP_DIR="${TERCET_APP_DIR}" TERCET_BAKE_DIR="${CMAKE_BINARY_DIR}/content")
add_dependencies(KillsTests pack_assets tercet)
target_link_libraries(KillsTests PRIVATE PkgConfig::SQLITE nlohmann_json::nlohmann_json)
