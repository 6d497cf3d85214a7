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
