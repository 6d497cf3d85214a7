tercet_test(host_services_tests ${TEST_DIR}/ServicesTests.cpp ${TEST_DIR}/PluginClassesTests.cpp)
