# Fails when a shipped library exports a third-party symbol: code or type information
# instantiated from the standard library, libstdc++'s internals, Eigen, Boost, CGAL or GMP's C++ classes. Such a
# symbol would let a program built with other flags replace the library's copy.
# Function-local statics and their guards (_ZZ..., _ZGVZ...) stay exported on purpose:
# one object per process. Run as a CTest script:
#   cmake -DNM=nm -DCXXFILT=c++filt -DLIBRARIES="a.so;b.so" -DREQUIRED="sym;..." -P CheckExports.cmake
cmake_minimum_required(VERSION 3.25)
set(foreign_namespaces "St|N[KRO]*St|N[KRO]*9__gnu_cxx|N[KRO]*5Eigen|N[KRO]*5boost|N[KRO]*4CGAL|N[KRO]*10__gmp_expr")

# The listings are searched whole by regular expression: a loop over every symbol in
# CMake's script language took most of a minute on the libraries.
set(failed FALSE)
set(all_listings "")
foreach(lib IN LISTS LIBRARIES)
  execute_process(COMMAND ${NM} -D --defined-only --format=posix ${lib}
    OUTPUT_VARIABLE listing RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${NM} failed on ${lib}")
  endif()
  # One symbol per line, its name up to the first space; a newline in front of the
  # first line lets every name be found after a newline.
  set(listing "\n${listing}")
  string(APPEND all_listings "${listing}")
  string(REGEX MATCHALL "\n[^ \n]+" names "${listing}")
  list(LENGTH names count)
  string(REGEX MATCHALL "\n_Z(${foreign_namespaces}|T[ISVT](${foreign_namespaces})|GVN4CGAL)[^ \n]*" bad "${listing}")
  string(REPLACE "\n" "" bad "${bad}")
  list(LENGTH bad nbad)
  get_filename_component(libname ${lib} NAME)
  message(STATUS "${libname}: ${count} exported symbols, ${nbad} third-party")
  if(nbad GREATER 0)
    set(failed TRUE)
    execute_process(COMMAND ${CXXFILT} ${bad} OUTPUT_VARIABLE readable)
    message("${libname} exports third-party symbols:\n${readable}")
  endif()
endforeach()

# The entry points and thrown types every caller needs stay visible.
foreach(name IN LISTS REQUIRED)
  string(FIND "${all_listings}" "\n${name} " at)
  if(at EQUAL -1)
    set(failed TRUE)
    message("not exported: ${name}")
  endif()
endforeach()

if(failed)
  message(FATAL_ERROR "exported symbol check failed")
endif()
