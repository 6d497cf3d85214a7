tercet_test(NetServicesTests ${TEST_DIR}/NetServicesTests.cpp)
target_compile_definitions(NetServicesTests PRIVATE TERCET_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
