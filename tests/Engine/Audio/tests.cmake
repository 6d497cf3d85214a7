tercet_test(engine_audio_tests ${TEST_DIR}/AudioTests.cpp)
