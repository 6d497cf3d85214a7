tercet_test(LevelToolTests ${TEST_DIR}/LevelToolTests.cpp)
target_link_libraries(LevelToolTests PRIVATE level_tool_lib)
target_compile_definitions(LevelToolTests PRIVATE
  LEVEL_FIXTURES="${TEST_DIR}/fixtures" LEVEL_SOURCE="${CMAKE_SOURCE_DIR}/content/levels")

# The shipped set: every packed file proven.
set(level_settings ${CMAKE_SOURCE_DIR}/content/config/settings.json)
add_test(NAME level_set_verify
  COMMAND level-tool verify --settings ${level_settings} --jobs 3 ${CMAKE_BINARY_DIR}/content/levels)
# And the prover must refuse a level that cannot be won.
add_test(NAME level_verify_rejects_unwinnable
  COMMAND level-tool verify --settings ${level_settings} ${TEST_DIR}/fixtures/level7.json)
set_tests_properties(level_verify_rejects_unwinnable PROPERTIES WILL_FAIL TRUE)
