tercet_test(LevelFileTests ${TEST_DIR}/LevelFileTests.cpp)
tercet_test(PrefsTests ${TEST_DIR}/PrefsTests.cpp)
target_compile_definitions(PrefsTests PRIVATE TERCET_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
tercet_test(ZipUtilityTests ${TEST_DIR}/ZipUtilityTests.cpp)
