# What every scenario test stands on: the real app run headless, taps by node
# path, waits, pictures, restarts, and a log watch that fails on surprises.
add_library(tercet_test_support STATIC
  ${TEST_DIR}/LogWatch.cpp
  ${TEST_DIR}/TestApp.cpp)
# The layers themselves are linked by each test (whole, once).
target_include_directories(tercet_test_support PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(tercet_test_support PUBLIC GTest::gtest fmt::fmt glm::glm)
