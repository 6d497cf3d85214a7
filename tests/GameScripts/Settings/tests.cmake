tercet_test(SettingsScreensTests ${TEST_DIR}/SettingsScreensTests.cpp)
target_compile_definitions(SettingsScreensTests PRIVATE TERCET_APP_DIR="${TERCET_APP_DIR}")
add_dependencies(SettingsScreensTests pack_assets)
