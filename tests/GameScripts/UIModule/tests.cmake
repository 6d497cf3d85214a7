tercet_test(GameLoopTests ${TEST_DIR}/StartupScreenTests.cpp ${TEST_DIR}/ResultTests.cpp ${TEST_DIR}/ReviveTests.cpp
            ${TEST_DIR}/PlayDialogTests.cpp ${TEST_DIR}/IncentiveTipTests.cpp ${TEST_DIR}/ResultViewTests.cpp ${TEST_DIR}/GameLoopFixture.cpp)
# The game as shipped: its templates, tables and background archive.
target_compile_definitions(GameLoopTests PRIVATE TERCET_APP_DIR="${TERCET_APP_DIR}")
add_dependencies(GameLoopTests pack_assets)
tercet_test(TurnTableTests ${TEST_DIR}/TurnTableTests.cpp)
target_compile_definitions(TurnTableTests PRIVATE TERCET_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
tercet_test(DailyScreensTests ${TEST_DIR}/DailyScreensTests.cpp)
target_compile_definitions(DailyScreensTests PRIVATE TERCET_APP_DIR="${TERCET_APP_DIR}")
add_dependencies(DailyScreensTests pack_assets)
