tercet_test(framework_i18n_tests ${TEST_DIR}/I18NTests.cpp)
