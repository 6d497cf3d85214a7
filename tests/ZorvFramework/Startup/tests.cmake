# The game as shipped, started whole.
tercet_test(framework_startup_tests ${TEST_DIR}/DamagedIndexTests.cpp)
target_compile_definitions(framework_startup_tests PRIVATE TERCET_APP_DIR="${TERCET_APP_DIR}")
add_dependencies(framework_startup_tests pack_assets)
