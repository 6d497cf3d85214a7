tercet_test(StartupTests ${TEST_DIR}/StartupTests.cpp)
# The game as shipped: its tables, settings and background archive.
target_compile_definitions(StartupTests PRIVATE TERCET_APP_DIR="${TERCET_APP_DIR}")
add_dependencies(StartupTests pack_assets)
