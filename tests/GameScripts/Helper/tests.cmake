tercet_test(TileHelperTests ${TEST_DIR}/TileHelperTests.cpp)
target_compile_definitions(TileHelperTests PRIVATE TERCET_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  TERCET_APP_DIR="${TERCET_APP_DIR}" TERCET_BAKE_DIR="${CMAKE_BINARY_DIR}/content")
# The advertisement rules over the desktop's scripted advertisements and the packed unit documents.
tercet_test(AdsHelperTests ${TEST_DIR}/AdsHelperTests.cpp)
target_compile_definitions(AdsHelperTests PRIVATE TERCET_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
add_dependencies(AdsHelperTests pack_assets)
# Purchases over the desktop's test store, killed and restarted on the same data.
tercet_test(PurchaseTests ${TEST_DIR}/PurchaseTests.cpp)
target_compile_definitions(PurchaseTests PRIVATE TERCET_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
add_dependencies(PurchaseTests pack_assets)
# The shop's screens from their templates; pictures in build/shop_screens.
tercet_test(ShopScreensTests ${TEST_DIR}/ShopScreensTests.cpp)
target_compile_definitions(ShopScreensTests PRIVATE TERCET_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
add_dependencies(ShopScreensTests pack_assets)
