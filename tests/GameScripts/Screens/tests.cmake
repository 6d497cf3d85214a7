# The game screen on the packed assets: opened, drawn and its tutorials played.
tercet_test(GameScreenTests ${TEST_DIR}/GameScreenTests.cpp)
target_compile_definitions(GameScreenTests PRIVATE TERCET_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  TERCET_APP_DIR="${TERCET_APP_DIR}")
add_dependencies(GameScreenTests pack_assets)
# Real clicks in a real window: an X server of its own for the run.
tercet_test(TutorialWindowTests ${TEST_DIR}/TutorialWindowTests.cpp)
target_compile_definitions(TutorialWindowTests PRIVATE TERCET_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  TERCET_APP_DIR="${TERCET_APP_DIR}")
add_dependencies(TutorialWindowTests pack_assets)
find_program(TERCET_XVFB_RUN xvfb-run)
if(TERCET_XVFB_RUN)
  add_test(NAME TutorialWindow.UnderXvfb
    COMMAND ${TERCET_XVFB_RUN} -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:TutorialWindowTests>)
  # Alone: under a full parallel run a click can miss its frame.
  set_tests_properties(TutorialWindow.UnderXvfb PROPERTIES LABELS window TIMEOUT 180 RUN_SERIAL TRUE
    ENVIRONMENT SDL_AUDIODRIVER=dummy)
endif()
tercet_test(GameWidgetTests ${TEST_DIR}/GameWidgetTests.cpp)
target_compile_definitions(GameWidgetTests PRIVATE TERCET_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
