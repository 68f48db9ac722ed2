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
  quorr_mark_alone_sources(${name})
  if(QUORR_LIBRARY_UNITY_BATCH)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE BATCH
      UNITY_BUILD_BATCH_SIZE ${QUORR_LIBRARY_UNITY_BATCH})
    # As for the tests' batches: a file included into a batch counts as a header to GCC.
    target_compile_options(${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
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
  # The render system's extension loader and its fonts; their headers stay inside
  # the render .cpp files that draw or rasterise.
  find_package(GLEW QUIET)
  if(TARGET GLEW::GLEW)
    target_link_libraries(${target} PRIVATE GLEW::GLEW)
  endif()
  pkg_check_modules(FREETYPE QUIET IMPORTED_TARGET freetype2)
  if(TARGET PkgConfig::FREETYPE)
    target_link_libraries(${target} PRIVATE PkgConfig::FREETYPE)
  endif()
  # The older OpenGL view finds the faces of its character sets by name.
  pkg_check_modules(FONTCONFIG QUIET IMPORTED_TARGET fontconfig)
  if(TARGET PkgConfig::FONTCONFIG)
    target_link_libraries(${target} PRIVATE PkgConfig::FONTCONFIG)
  endif()
endfunction()

# Library files compiled together, this many to a unity source, which parses the
# headers they share once: most of a library file's compile. A file's own helpers
# (anonymous namespace, static) therefore need names no other file of its library
# uses; 0 or OFF compiles each file alone, as check_standalone does.
set(QUORR_LIBRARY_UNITY_BATCH 16 CACHE STRING "Library files per unity source (0 or OFF: one file at a time)")

# Test and bench files compiled together per executable, this many to a unity source;
# 0 or OFF compiles each file alone (target check_standalone does so for every file).
set(QUORR_TEST_UNITY_BATCH 12 CACHE STRING "Test and bench files per unity source (0 or OFF: one file at a time)")

# Third-party headers that never share a unity batch: CGAL's, Qt's, OpenCASCADE's
# (*.hxx), gmsh's and OpenCV's are heavy enough to make any batch that holds them the slowest
# job of the build, and GLEW's must come before every other GL header, which a batch
# cannot promise. A source that includes one, itself or through a header beside it,
# compiles alone (quorr_unity_batches); the libraries' own files mark theirs the same
# way, ready for a unity build.
set(QUORR_ALONE_INCLUDES
  "^[ \t]*#[ \t]*include[ \t]*[<\"](CGAL/|Qt[A-Za-z]*/|Q[A-Z][A-Za-z]*>|[A-Za-z0-9_]+\\.hxx|gmsh|GL/glew\\.h|opencv2/)")

# Sets <out> to ON when <file> includes a header of QUORR_ALONE_INCLUDES, directly or
# through a header it names by a path relative to its own folder.
function(quorr_includes_alone_header out file)
  set(seen ${ARGN})
  set(${out} OFF PARENT_SCOPE)
  if(NOT EXISTS ${file} OR file IN_LIST seen)
    return()
  endif()
  list(APPEND seen ${file})
  file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS includes)
    if(line MATCHES "${QUORR_ALONE_INCLUDES}")
      set(${out} ON PARENT_SCOPE)
      return()
    endif()
    if(line MATCHES "include[ \t]*\"([^\"]+)\"")
      get_filename_component(dir ${file} DIRECTORY)
      quorr_includes_alone_header(nested ${dir}/${CMAKE_MATCH_1} ${seen})
      if(nested)
        set(${out} ON PARENT_SCOPE)
        return()
      endif()
    endif()
  endforeach()
endfunction()

# Marks the sources of <target> that include a header of QUORR_ALONE_INCLUDES, so
# that a unity build of the target compiles each of them on its own.
function(quorr_mark_alone_sources target)
  get_target_property(srcs ${target} SOURCES)
  foreach(src IN LISTS srcs)
    if(NOT IS_ABSOLUTE ${src})
      set(src ${CMAKE_CURRENT_SOURCE_DIR}/${src})
    endif()
    quorr_includes_alone_header(alone ${src})
    if(alone)
      set_source_files_properties(${src} TARGET_DIRECTORY ${target}
        PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()

# Compiles the sources of <target> in unity batches of <size> (none when 0 or OFF).
# A batch parses the headers its files share once, which is most of a test or bench
# file's compile. Anonymous namespaces do not separate files inside a batch: a file's
# own helpers need names no other file of its target uses. A batch would also hide a
# file that leans on another file's includes or helpers: <target>_standalone compiles
# each file alone with the given libraries, include folders and options, and target
# check_standalone (make check-standalone) builds every such check; being a build
# target it recompiles only the files changed since its last run.
#   quorr_unity_batches(<target> <size> LIBRARIES <lib>... [INCLUDES <dir>...])
function(quorr_unity_batches target size)
  cmake_parse_arguments(UB "" "" "LIBRARIES;INCLUDES" ${ARGN})
  if(NOT size)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE BATCH
    UNITY_BUILD_BATCH_SIZE ${size})
  quorr_mark_alone_sources(${target})
  # Included into a batch, a file counts as a header to GCC, which then warns of every
  # type in an anonymous namespace used by a member; compiled alone (check_standalone)
  # the same file is clean, so the warning says nothing about the code.
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  get_target_property(srcs ${target} SOURCES)
  set(alone ${target}_standalone)
  add_library(${alone} OBJECT EXCLUDE_FROM_ALL ${srcs})
  target_link_libraries(${alone} PRIVATE ${UB_LIBRARIES})
  target_include_directories(${alone} PRIVATE ${UB_INCLUDES})
  if(NOT TARGET check_standalone)
    add_custom_target(check_standalone)
  endif()
  add_dependencies(check_standalone ${alone})
endfunction()

# One test executable per source folder, its subfolders included. A folder's fixture
# headers sit at its top and are included by their bare names from any of its
# subfolders. CTest runs the executable as one test, or with SHARDS n as n tests that
# each run every n-th case (GoogleTest's own sharding), so that the cores share a
# long folder and no entry runs for minutes.
#   quorr_add_test_folder(<folder> [SHARDS n] [OWN_PCH] LIBRARIES <library>...)
# OWN_PCH gives the executable a precompiled GoogleTest of its own, for code compiled
# with other code-generation options than the other test executables.
function(quorr_add_test_folder folder)
  cmake_parse_arguments(TF "OWN_PCH" "SHARDS" "LIBRARIES" ${ARGN})
  if(NOT TF_SHARDS)
    set(TF_SHARDS 1)
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp)
  if(srcs STREQUAL "")
    return()
  endif()
  set(exe test_${folder})
  add_executable(${exe} ${srcs})
  target_link_libraries(${exe} PRIVATE ${TF_LIBRARIES} quorr_testsupport GTest::gtest GTest::gmock)
  target_include_directories(${exe} PRIVATE ${CMAKE_SOURCE_DIR}/tests/${folder})
  quorr_test_code(${exe})
  # GoogleTest is parsed once for all test executables.
  get_property(pch_host GLOBAL PROPERTY QUORR_TEST_PCH_HOST)
  if(TF_OWN_PCH)
    # Code built as a shared library's (Qt asks for -fPIC) cannot use a header
    # precompiled for executables.
    target_precompile_headers(${exe} PRIVATE <gtest/gtest.h>)
    set(pch_host ${exe})
  elseif(pch_host)
    target_precompile_headers(${exe} REUSE_FROM ${pch_host})
  else()
    target_precompile_headers(${exe} PRIVATE <gtest/gtest.h>)
    set_property(GLOBAL PROPERTY QUORR_TEST_PCH_HOST ${exe})
  endif()
  # Each test file parses the same few hundred headers and then GoogleTest's
  # templates, so a folder's files are compiled a batch at a time (see
  # quorr_unity_batches). One edited test file recompiles only its batch.
  quorr_unity_batches(${exe} ${QUORR_TEST_UNITY_BATCH}
    LIBRARIES ${TF_LIBRARIES} quorr_testsupport GTest::gtest GTest::gmock
    INCLUDES ${CMAKE_SOURCE_DIR}/tests/${folder})
  if(TARGET ${exe}_standalone)
    # Compiled as the executable's own objects are, so the shared GoogleTest header
    # precompiled for an executable serves here too.
    if(NOT TF_OWN_PCH)
      target_compile_options(${exe}_standalone PRIVATE -fPIE)
      get_property(pch_host GLOBAL PROPERTY QUORR_TEST_PCH_HOST)
    endif()
    target_precompile_headers(${exe}_standalone REUSE_FROM ${pch_host})
    quorr_test_code(${exe}_standalone)
  endif()
  # CTest runs entries side by side: OpenBLAS's own threads would only spin beside them.
  set(env "QUORR_TEST_DATA=${CMAKE_SOURCE_DIR}/tests/data" "QUORR_REQUIRE_GL=1" "OPENBLAS_NUM_THREADS=1")
  if(QUORR_SANITIZE)
    list(APPEND env ${QUORR_SANITIZER_ENVIRONMENT})
  endif()
  if(TF_SHARDS EQUAL 1)
    add_test(NAME ${folder} COMMAND ${exe} --gtest_brief=1)
    set_tests_properties(${folder} PROPERTIES ENVIRONMENT "${env}" WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    return()
  endif()
  math(EXPR last "${TF_SHARDS} - 1")
  foreach(index RANGE ${last})
    math(EXPR number "${index} + 1")
    set(name ${folder}_${number}of${TF_SHARDS})
    add_test(NAME ${name} COMMAND ${exe} --gtest_brief=1)
    set_tests_properties(${name} PROPERTIES
      ENVIRONMENT "${env};GTEST_TOTAL_SHARDS=${TF_SHARDS};GTEST_SHARD_INDEX=${index}"
      WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  endforeach()
endfunction()

# Code that only tests the libraries (test executables, their support library, the
# corpus replays): compiled without optimisation, as most of its build time is
# GoogleTest's assertion templates, and, in the sanitizer build, without the
# sanitizers' instrumentation, which made each test file cost five times its plain
# compile. The libraries under test keep their flags and their instrumentation, and
# the sanitizers' run-time, linked into every executable, checks every access they
# make. Results do not move: doubles are computed without contraction at every level.
function(quorr_test_code target)
  target_compile_options(${target} PRIVATE -O0)
  set_target_properties(${target} PROPERTIES QUORR_TEST_CODE ON)
endfunction()

# A shipped library exports our own symbols only: inline code is hidden, and the
# version script keeps the standard library's and Eigen's instantiations inside.
# Calls inside a library bind to its own functions (-Bsymbolic-functions): another
# library loaded first with a class of one of our names (gmsh's VTKData) would
# otherwise take them. Data stays bound as the loader finds it, so that an object the
# program copies into itself (a class's runtime record) is still one object.
function(quorr_export_own_symbols target)
  set(map ${CMAKE_SOURCE_DIR}/cmake/ForeignSymbols.map)
  target_compile_options(${target} PRIVATE -fvisibility-inlines-hidden)
  target_link_options(${target} PRIVATE "LINKER:--version-script=${map}" "LINKER:-Bsymbolic-functions")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${map})
endfunction()
