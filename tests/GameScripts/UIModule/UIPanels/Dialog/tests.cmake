tercet_test(CakeScreensTests ${TEST_DIR}/CakeScreensTests.cpp)
# The screens are built from the shipped templates and pictures.
target_compile_definitions(CakeScreensTests PRIVATE TERCET_APP_DIR="${TERCET_APP_DIR}")
add_dependencies(CakeScreensTests pack_assets)
tercet_test(DialogCloseTests ${TEST_DIR}/DialogCloseTests.cpp)
target_compile_definitions(DialogCloseTests PRIVATE TERCET_APP_DIR="${TERCET_APP_DIR}")
add_dependencies(DialogCloseTests pack_assets)
