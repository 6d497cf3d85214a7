tercet_test(EventReportTests ${TEST_DIR}/EventReportTests.cpp)
target_compile_definitions(EventReportTests PRIVATE TERCET_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
# The advertisement stack over the desktop's scripted advertisements and the packed unit documents.
tercet_test(AdStrategyTests ${TEST_DIR}/AdStrategyTests.cpp)
target_compile_definitions(AdStrategyTests PRIVATE TERCET_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
add_dependencies(AdStrategyTests pack_assets)
