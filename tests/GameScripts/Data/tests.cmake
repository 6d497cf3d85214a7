tercet_test(UserDataTests ${TEST_DIR}/UserDataTests.cpp)
target_compile_definitions(UserDataTests PRIVATE TERCET_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
