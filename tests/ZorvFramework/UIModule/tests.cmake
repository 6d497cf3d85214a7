tercet_test(framework_ui_tests
  ${TEST_DIR}/UIFixture.cpp
  ${TEST_DIR}/RegistrationTests.cpp
  ${TEST_DIR}/ManagerTests.cpp
  ${TEST_DIR}/OrderingTests.cpp
  ${TEST_DIR}/DialogTests.cpp
  ${TEST_DIR}/PageTests.cpp
  ${TEST_DIR}/TweenHelperTests.cpp
  ${TEST_DIR}/ScreenPictureTests.cpp)
# The shipped assets (the UI root, the mask, the art) with a bundle of small
# fixture panels laid beside them.
target_compile_definitions(framework_ui_tests PRIVATE TERCET_APP_ASSETS="${TERCET_APP_DIR}/assets")
add_dependencies(framework_ui_tests pack_assets)
