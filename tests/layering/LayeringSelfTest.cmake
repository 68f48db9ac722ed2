# Runs the layering check on a small tree with known faults and fails unless it
# reports each of them and nothing that is allowed.
#
#   cmake -DFIXTURE=<tree> -P LayeringSelfTest.cmake
cmake_minimum_required(VERSION 3.25)

execute_process(
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${FIXTURE} -DTABLE=${FIXTURE}/Layers.txt
          -P ${CMAKE_CURRENT_LIST_DIR}/CheckLayering.cmake
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(report "${out}${err}")

set(problems "")
if(result EQUAL 0)
  list(APPEND problems "the check passed a tree with faults")
endif()
foreach(expected
    "geometry/Unlisted.cpp includes sail/Sail.h: geometry/ may not reach up into sail/"
    "sail/Sail.h includes geometry/detail/Inner.h, an internal header of geometry/"
    "listed reach no longer made, remove it from the table: geometry/Stale.cpp includes sail/Sail.h"
    "sail/Up.cpp includes sail/views/View.h: sail/ may not reach up into sail/views/"
    "sail/Peek.cpp includes sail/views/detail/Inner2.h, an internal header of sail/views/"
    "5 fault")
  string(FIND "${report}" "${expected}" at)
  if(at LESS 0)
    list(APPEND problems "missing: ${expected}")
  endif()
endforeach()
foreach(allowed "Listed.cpp includes" "Down.cpp" "UsesEntry.cpp" "Deep.cpp")
  string(FIND "${report}" "${allowed}" at)
  if(at GREATER_EQUAL 0)
    list(APPEND problems "reported although allowed: ${allowed}")
  endif()
endforeach()

if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "layering self-test:\n  ${text}\nthe check said:\n${report}")
endif()
message(STATUS "layering self-test: every planted fault reported, nothing else")
