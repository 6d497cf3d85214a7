tercet_test(engine_animation_tests
  ${TEST_DIR}/ClipTests.cpp
  ${TEST_DIR}/AnimatorTests.cpp
  ${TEST_DIR}/TimelineTests.cpp
  ${TEST_DIR}/UIClipTests.cpp
  ${TEST_DIR}/SkeletonTests.cpp
  ${TEST_DIR}/ParticleTests.cpp
  ${TEST_DIR}/PlayerListTests.cpp)
