# The whole game played as a player would, on the shipped levels and screens.
set(scenario_sources ${TEST_DIR}/RoadPlayer.cpp)
function(tercet_scenario name)
  tercet_test(${name} ${ARGN} ${scenario_sources})
  target_compile_definitions(${name} PRIVATE TERCET_APP_DIR="${TERCET_APP_DIR}")
  add_dependencies(${name} pack_assets)
endfunction()

# Runs of about twenty levels from a new install, one seed each; short enough
# for the sanitizer builds.
tercet_scenario(SeededRunTests ${TEST_DIR}/SeededRunTests.cpp)

# The whole road takes minutes: a label of its own, which the sanitizer run
# (unit and fuzz) leaves out and the plain run keeps. Its cost makes a fresh
# clone's first ctest start it first; later runs use the times measured.
add_executable(WholeRoadTests ${TEST_DIR}/WholeRoadTests.cpp ${scenario_sources})
tercet_link_layers(WholeRoadTests ${TERCET_LAYERS})
target_include_directories(WholeRoadTests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(WholeRoadTests PRIVATE tercet_test_support GTest::gtest GTest::gtest_main)
target_compile_definitions(WholeRoadTests PRIVATE TERCET_APP_DIR="${TERCET_APP_DIR}")
add_dependencies(WholeRoadTests pack_assets)
gtest_discover_tests(WholeRoadTests DISCOVERY_MODE PRE_TEST WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  PROPERTIES LABELS road TIMEOUT 3600 COST 1600)

# The real executable in a real window, closed as a window manager closes it.
find_package(X11)
if(X11_FOUND)
  tercet_test(GameWindowTests ${TEST_DIR}/GameWindowTests.cpp)
  target_compile_definitions(GameWindowTests PRIVATE TERCET_APP_DIR="${TERCET_APP_DIR}")
  target_link_libraries(GameWindowTests PRIVATE X11::X11)
  add_dependencies(GameWindowTests tercet pack_assets)
  if(TERCET_XVFB_RUN)
    add_test(NAME GameWindow.UnderXvfb
      COMMAND ${TERCET_XVFB_RUN} -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:GameWindowTests>)
    # Alone: under a full parallel run a click can miss its frame.
    set_tests_properties(GameWindow.UnderXvfb PROPERTIES LABELS window TIMEOUT 180 RUN_SERIAL TRUE)
  endif()
endif()

# A monkey on every screen: a unit test, so the sanitizer run has it too.
tercet_test(MonkeyTests ${TEST_DIR}/MonkeyTests.cpp)
target_compile_definitions(MonkeyTests PRIVATE TERCET_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  TERCET_APP_DIR="${TERCET_APP_DIR}" TERCET_BAKE_DIR="${CMAKE_BINARY_DIR}/content")
add_dependencies(MonkeyTests pack_assets)

# Each stored value damaged in turn (some eighty starts of the game) and the
# real executable killed at random: labels of their own, in the plain run.
foreach(name DamageTests KillsTests)
  add_executable(${name} ${TEST_DIR}/${name}.cpp)
  tercet_link_layers(${name} ${TERCET_LAYERS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE tercet_test_support GTest::gtest GTest::gtest_main PkgConfig::SQLITE)
  target_compile_definitions(${name} PRIVATE TERCET_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    TERCET_APP_DIR="${TERCET_APP_DIR}" TERCET_BAKE_DIR="${CMAKE_BINARY_DIR}/content")
  add_dependencies(${name} pack_assets)
endforeach()
target_link_libraries(KillsTests PRIVATE nlohmann_json::nlohmann_json)
add_dependencies(KillsTests tercet)
gtest_discover_tests(DamageTests DISCOVERY_MODE PRE_TEST WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  PROPERTIES LABELS damage TIMEOUT 600)
gtest_discover_tests(KillsTests DISCOVERY_MODE PRE_TEST WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  PROPERTIES LABELS kills TIMEOUT 600)

# Every entry of home and the game screen, tapped, opens its screen and leads back.
tercet_scenario(EntriesTests ${TEST_DIR}/EntriesTests.cpp)
