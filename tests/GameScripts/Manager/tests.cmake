tercet_test(ManagerTests ${TEST_DIR}/WalletAndProgressTests.cpp)
target_compile_definitions(ManagerTests PRIVATE TERCET_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
