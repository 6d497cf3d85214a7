tercet_test(framework_ui_component_tests
  ${TEST_DIR}/../UIFixture.cpp
  ${TEST_DIR}/ComponentFixture.cpp
  ${TEST_DIR}/MeshEffectTests.cpp
  ${TEST_DIR}/TransitionEffectTests.cpp
  ${TEST_DIR}/AnimationTests.cpp
  ${TEST_DIR}/WidgetTests.cpp
  ${TEST_DIR}/ListViewTests.cpp
  ${TEST_DIR}/PanelTests.cpp
  ${TEST_DIR}/CaptureTests.cpp
  ${TEST_DIR}/ImageViewTests.cpp
  ${TEST_DIR}/TextComponentTests.cpp
  ${TEST_DIR}/WorldUITests.cpp
  ${TEST_DIR}/CarouselTests.cpp)
target_compile_definitions(framework_ui_component_tests PRIVATE TERCET_APP_ASSETS="${TERCET_APP_DIR}/assets"
  TERCET_COMPONENT_FIXTURES="${TEST_DIR}/fixtures")
add_dependencies(framework_ui_component_tests pack_assets)
