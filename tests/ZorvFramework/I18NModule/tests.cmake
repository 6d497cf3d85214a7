tercet_test(framework_i18n_tests ${TEST_DIR}/I18NTests.cpp)
# The key list lives with the texts.
target_compile_definitions(framework_i18n_tests PRIVATE TERCET_KEYS_FILE="${CMAKE_SOURCE_DIR}/content/texts/keys.txt")
target_compile_definitions(framework_i18n_tests PRIVATE TERCET_TEXTS_DIR="${CMAKE_SOURCE_DIR}/content/texts")
