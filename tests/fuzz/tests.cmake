# Fuzz targets for what reads outside bytes: bundles, the asset index and
# level files, and the saved board. They exist in the sanitizer build, which instruments all code
# for coverage; each runs briefly as a test labelled "fuzz" (FUZZ_SECONDS),
# seeded from the packed game and a small level.
if(TERCET_SANITIZE)
  set(FUZZ_SECONDS 20 CACHE STRING "How long each fuzz test runs")
  set(packed ${TERCET_APP_DIR}/assets/export_bundles)
  set(fuzz_bundle_seeds ${packed}/templates ${packed}/config ${packed}/scenes)
  set(fuzz_index_seeds ${packed}/templates ${packed}/config ${packed}/scenes)
  set(fuzz_level_seeds ${TEST_DIR}/seeds/level.json ${CMAKE_BINARY_DIR}/content/levels/level1
    ${CMAKE_BINARY_DIR}/content/levels/level300)
  set(fuzz_board_seeds ${TEST_DIR}/seeds/board.json ${TEST_DIR}/seeds/daily-board.json)
  foreach(target bundle index level board)
    string(SUBSTRING ${target} 0 1 first)
    string(TOUPPER ${first} first)
    string(SUBSTRING ${target} 1 -1 rest)
    set(source ${TEST_DIR}/${first}${rest}Fuzz.cpp)
    if(target STREQUAL "index")
      set(source ${TEST_DIR}/AssetIndexFuzz.cpp)
    elseif(target STREQUAL "board")
      set(source ${TEST_DIR}/SavedBoardFuzz.cpp)
    endif()
    add_executable(fuzz_${target} ${source})
    tercet_link_layers(fuzz_${target} ${TERCET_LAYERS})
    target_link_options(fuzz_${target} PRIVATE -fsanitize=fuzzer)
    target_compile_definitions(fuzz_${target} PRIVATE TERCET_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    add_test(NAME fuzz.${target} COMMAND ${TEST_DIR}/fuzz.sh $<TARGET_FILE:fuzz_${target}> ${FUZZ_SECONDS}
      ${fuzz_${target}_seeds} WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    set_tests_properties(fuzz.${target} PROPERTIES LABELS fuzz)
  endforeach()
endif()
