tercet_test(engine_app_tests
  ${TEST_DIR}/AppTests.cpp
  ${TEST_DIR}/RealWindowTests.cpp)
# The no-display test starts the game itself.
add_dependencies(engine_app_tests tercet)
target_compile_definitions(engine_app_tests PRIVATE TERCET_APP="$<TARGET_FILE:tercet>")
# Real clicks need a real window: an X server of its own for the run.
find_program(TERCET_XVFB_RUN xvfb-run)
if(TERCET_XVFB_RUN)
  add_test(NAME RealWindow.UnderXvfb
    COMMAND ${TERCET_XVFB_RUN} -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:engine_app_tests>
      --gtest_filter=RealWindow.*:RealDisplay.*)
  # Alone: under a full parallel run the click can miss its frame.
  set_tests_properties(RealWindow.UnderXvfb PROPERTIES LABELS window TIMEOUT 120 RUN_SERIAL TRUE
    ENVIRONMENT SDL_AUDIODRIVER=dummy)
endif()
