tercet_test(ManagerTests ${TEST_DIR}/WalletAndProgressTests.cpp)
target_compile_definitions(ManagerTests PRIVATE TERCET_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
# Loads the app's packed level files, so it runs after the assets are packed.
tercet_test(LevelMgrTests ${TEST_DIR}/LevelMgrTests.cpp)
target_compile_definitions(LevelMgrTests PRIVATE TERCET_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  TERCET_APP_DIR="${TERCET_APP_DIR}" TERCET_BAKE_DIR="${CMAKE_BINARY_DIR}/content")
target_link_libraries(LevelMgrTests PRIVATE packer_lib)
add_dependencies(LevelMgrTests pack_assets)
tercet_test(ConfigTablesTests ${TEST_DIR}/ConfigTablesTests.cpp)
# The shipped tables and background archive are read from the packed assets.
target_compile_definitions(ConfigTablesTests PRIVATE TERCET_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  TERCET_APP_DIR="${TERCET_APP_DIR}")
add_dependencies(ConfigTablesTests pack_assets)
tercet_test(GameAudioTests ${TEST_DIR}/GameAudioTests.cpp)
target_compile_definitions(GameAudioTests PRIVATE TERCET_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  TERCET_APP_DIR="${TERCET_APP_DIR}")
add_dependencies(GameAudioTests pack_assets)
tercet_test(LevelBoxAndBasketTests ${TEST_DIR}/LevelBoxAndBasketTests.cpp)
target_compile_definitions(LevelBoxAndBasketTests PRIVATE TERCET_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
# The update, rate-us and conversion managers over the desktop's scripted store services.
tercet_test(StoreManagersTests ${TEST_DIR}/StoreManagersTests.cpp)
target_compile_definitions(StoreManagersTests PRIVATE TERCET_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
add_dependencies(StoreManagersTests pack_assets)
tercet_test(DailyTests ${TEST_DIR}/DailyTests.cpp)
target_compile_definitions(DailyTests PRIVATE TERCET_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
