# Instrumentation of the whole build for the libFuzzer targets in fuzz/: coverage
# feedback and AddressSanitizer with UndefinedBehaviorSanitizer in every library, so
# that the fuzzer sees the code under test and not only its entry point. Needs clang;
# configure a build folder of its own with QUORR_BUILD_FUZZ=ON.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "QUORR_BUILD_FUZZ needs clang (libFuzzer): configure with -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++")
endif()
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
add_link_options(-fsanitize=address,undefined)
