tercet_test(engine_scene_tests ${TEST_DIR}/SceneTests.cpp)
