tercet_test(framework_containers_tests ${TEST_DIR}/ContainersTests.cpp ${TEST_DIR}/../FSM/StateMachineTests.cpp
  ${TEST_DIR}/../CommandNode/CommandSequenceTests.cpp)
