tercet_test(framework_audio_tests ${TEST_DIR}/AudioTests.cpp)
