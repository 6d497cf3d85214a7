tercet_test(engine_tween_tests
  ${TEST_DIR}/EaseTests.cpp
  ${TEST_DIR}/TweenTests.cpp
  ${TEST_DIR}/SequenceTests.cpp
  ${TEST_DIR}/TweenSafetyTests.cpp
  ${TEST_DIR}/UITweenTests.cpp)
