tercet_test(LevelFileTests ${TEST_DIR}/LevelFileTests.cpp)
