tercet_test(EventReportTests ${TEST_DIR}/EventReportTests.cpp)
target_compile_definitions(EventReportTests PRIVATE TERCET_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
