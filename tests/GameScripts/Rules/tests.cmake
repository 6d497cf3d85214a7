tercet_test(RulesTests
  ${TEST_DIR}/CoveringTests.cpp
  ${TEST_DIR}/DealingTests.cpp
  ${TEST_DIR}/ColorReductionTests.cpp
  ${TEST_DIR}/TrayAndPlayTests.cpp
  ${TEST_DIR}/BoardGeometryTests.cpp
  ${TEST_DIR}/SpecialTilesTests.cpp)
tercet_test(LevelChoiceTests ${TEST_DIR}/LevelChoiceTests.cpp)
