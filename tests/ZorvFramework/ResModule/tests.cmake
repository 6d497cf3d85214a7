tercet_test(framework_res_tests ${TEST_DIR}/ResLoaderTests.cpp ${TEST_DIR}/AssetTableTests.cpp
  ${TEST_DIR}/SpriteLoaderTests.cpp ${TEST_DIR}/PackedContentTests.cpp)
target_link_libraries(framework_res_tests PRIVATE packer_lib)
