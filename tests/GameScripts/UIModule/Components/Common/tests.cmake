tercet_test(BlurEffectTests ${TEST_DIR}/BlurEffectTests.cpp)
