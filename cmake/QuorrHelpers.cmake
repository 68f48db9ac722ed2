# Small helpers shared by the build files: sources are found by folder, subfolders
# included, so that a new class or a new subfolder needs no build-file edit.

function(quorr_glob_sources out)
  set(all "")
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND all ${srcs})
  endforeach()
  set(${out} ${all} PARENT_SCOPE)
endfunction()

# A deliverable shared library named exactly as shipped (no "lib" prefix added).
function(quorr_shared_library name sources)
  if(sources STREQUAL "")
    # A deliverable whose first classes have not landed yet still builds.
    set(stub ${CMAKE_BINARY_DIR}/generated/${name}_empty.cpp)
    file(WRITE ${stub} "// ${name} has no sources of its own yet.\n")
    set(sources ${stub})
  endif()
  add_library(${name} SHARED ${sources})
  set_target_properties(${name} PROPERTIES PREFIX "" OUTPUT_NAME ${name})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  quorr_export_own_symbols(${name})
endfunction()

# Third-party libraries of the design core; each is linked only where present
# in the install script, and headers stay private to the files that need them.
function(quorr_link_base_dependencies target)
  find_package(Eigen3 QUIET NO_MODULE)
  if(TARGET Eigen3::Eigen)
    target_link_libraries(${target} PRIVATE Eigen3::Eigen)
  endif()
  find_package(OpenGL QUIET COMPONENTS OpenGL)
  if(TARGET OpenGL::GL)
    target_link_libraries(${target} PUBLIC OpenGL::GL)
  endif()
  if(TARGET OpenGL::GLU)
    target_link_libraries(${target} PUBLIC OpenGL::GLU)
  endif()
endfunction()

# Test files compiled together per executable, this many to a unity source; 0 or OFF
# compiles each test file alone (to see that a file includes all it uses).
set(QUORR_TEST_UNITY_BATCH 10 CACHE STRING "Test files per unity source (0 or OFF: one file at a time)")

# One test executable per source folder, its subfolders included, run by CTest as one
# test. A folder's fixture headers sit at its top and are included by their bare names
# from any of its subfolders.
function(quorr_add_test_folder folder)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp)
  if(srcs STREQUAL "")
    return()
  endif()
  set(exe test_${folder})
  add_executable(${exe} ${srcs})
  target_link_libraries(${exe} PRIVATE ${ARGN} quorr_testsupport GTest::gtest GTest::gmock)
  target_include_directories(${exe} PRIVATE ${CMAKE_SOURCE_DIR}/tests/${folder})
  # Test code is compiled without optimisation: most of its build time is GoogleTest's
  # assertion templates, and the code under test keeps the libraries' flags. Results
  # do not move, as doubles are computed without contraction at every level.
  target_compile_options(${exe} PRIVATE -O0)
  # GoogleTest is parsed once for all test executables.
  get_property(pch_host GLOBAL PROPERTY QUORR_TEST_PCH_HOST)
  if(pch_host)
    target_precompile_headers(${exe} REUSE_FROM ${pch_host})
  else()
    target_precompile_headers(${exe} PRIVATE <gtest/gtest.h>)
    set_property(GLOBAL PROPERTY QUORR_TEST_PCH_HOST ${exe})
  endif()
  # Each test file parses the same few hundred headers and then GoogleTest's
  # templates, so a folder's files are compiled a batch at a time. The batch is small
  # enough that four batches keep four cores busy on the largest folder and one edited
  # test file recompiles only its batch. A file's own helpers must therefore have names
  # no other file of its folder uses (a batch larger than the folder proves that).
  if(QUORR_TEST_UNITY_BATCH)
    set_target_properties(${exe} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE BATCH
      UNITY_BUILD_BATCH_SIZE ${QUORR_TEST_UNITY_BATCH})
  endif()
  add_test(NAME ${folder} COMMAND ${exe} --gtest_brief=1)
  set(env "QUORR_TEST_DATA=${CMAKE_SOURCE_DIR}/tests/data" "QUORR_REQUIRE_GL=1")
  if(QUORR_SANITIZE)
    list(APPEND env ${QUORR_SANITIZER_ENVIRONMENT})
  endif()
  set_tests_properties(${folder} PROPERTIES ENVIRONMENT "${env}" WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
endfunction()

# A shipped library exports our own symbols only: inline code is hidden, and the
# version script keeps the standard library's and Eigen's instantiations inside.
function(quorr_export_own_symbols target)
  set(map ${CMAKE_SOURCE_DIR}/cmake/ForeignSymbols.map)
  target_compile_options(${target} PRIVATE -fvisibility-inlines-hidden)
  target_link_options(${target} PRIVATE "LINKER:--version-script=${map}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${map})
endfunction()
