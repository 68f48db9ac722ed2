# Planted faults for the test-environment check: folder_2of3 runs without the leak
# suppressions, and folder's shard 3 of 3 is missing.
add_test([=[plain]=] "/build/tests/test_plain" "--gtest_brief=1")
set_tests_properties([=[plain]=] PROPERTIES  ENVIRONMENT "QUORR_TEST_DATA=/src/tests/data;QUORR_REQUIRE_GL=1;ASAN_OPTIONS=detect_leaks=1:abort_on_error=1;UBSAN_OPTIONS=halt_on_error=1;LSAN_OPTIONS=suppressions=/src/tests/sanitize/lsan.supp" WORKING_DIRECTORY "/build")
add_test([=[folder_1of3]=] "/build/tests/test_folder" "--gtest_brief=1")
set_tests_properties([=[folder_1of3]=] PROPERTIES  ENVIRONMENT "QUORR_TEST_DATA=/src/tests/data;QUORR_REQUIRE_GL=1;ASAN_OPTIONS=detect_leaks=1:abort_on_error=1;UBSAN_OPTIONS=halt_on_error=1;LSAN_OPTIONS=suppressions=/src/tests/sanitize/lsan.supp;GTEST_TOTAL_SHARDS=3;GTEST_SHARD_INDEX=0" WORKING_DIRECTORY "/build")
add_test([=[folder_2of3]=] "/build/tests/test_folder" "--gtest_brief=1")
set_tests_properties([=[folder_2of3]=] PROPERTIES  ENVIRONMENT "QUORR_TEST_DATA=/src/tests/data;QUORR_REQUIRE_GL=1;ASAN_OPTIONS=detect_leaks=1:abort_on_error=1;UBSAN_OPTIONS=halt_on_error=1;GTEST_TOTAL_SHARDS=3;GTEST_SHARD_INDEX=1" WORKING_DIRECTORY "/build")
add_test([=[layering]=] "/usr/bin/cmake" "-P" "CheckLayering.cmake")
