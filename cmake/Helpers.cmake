# karvell_test_binary(<name> <sources...>): one GoogleTest binary, registered with CTest.
function(karvell_test_binary name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE karvell_test_harness GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "KARVELL_ASSET_DIR=${CMAKE_BINARY_DIR}/assets;KARVELL_CONTENT_DIR=${CMAKE_SOURCE_DIR}/content")
endfunction()
