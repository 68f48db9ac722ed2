# Fails when a source file includes a header of a folder that its folder may not
# reach: a higher layer not listed as a reach of that file, or a detail/ header
# that belongs to another folder. It also fails on a listed reach that the code no
# longer makes.
#
#   cmake -DSOURCE_DIR=<tree> [-DTABLE=<Layers.txt>] -P CheckLayering.cmake
#
# A layer is a folder or a subfolder; folders named on one `layer` line share a rank.
# A file belongs to the layer of the longest layer folder its path starts with, so a
# subfolder listed on its own (render/scene) ranks apart from its parent (render).
cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "layering: SOURCE_DIR is not set")
endif()
if(NOT TABLE)
  set(TABLE ${CMAKE_CURRENT_LIST_DIR}/Layers.txt)
endif()
if(NOT EXISTS ${TABLE})
  message(FATAL_ERROR "layering: no table at ${TABLE}")
endif()

# The table: layers from the lowest up, then the listed reaches.
set(layer_folders "") # every layer folder, in table order
set(layer_ranks "")   # the rank of each, by the same index
set(rank 0)
set(reaches "")
file(STRINGS ${TABLE} table_lines)
foreach(line IN LISTS table_lines)
  if(line MATCHES "^[ \t]*(#|$)")
    continue()
  elseif(line MATCHES "^layer[ \t]+([A-Za-z0-9_/ \t]+)$")
    string(REGEX REPLACE "[ \t]+" ";" folders "${CMAKE_MATCH_1}")
    foreach(folder IN LISTS folders)
      if(NOT folder STREQUAL "")
        list(APPEND layer_folders ${folder})
        list(APPEND layer_ranks ${rank})
      endif()
    endforeach()
    math(EXPR rank "${rank} + 1")
  elseif(line MATCHES "^reach[ \t]+([^ \t]+)[ \t]+([^ \t]+)[ \t]*:[ \t]*[^ \t]")
    list(APPEND reaches "${CMAKE_MATCH_1}>${CMAKE_MATCH_2}")
  else()
    message(FATAL_ERROR "layering: ${TABLE}: a line the check cannot read (a reach needs its reason after ':'):\n  ${line}")
  endif()
endforeach()

# Sets <out_folder> and <out_rank> to the layer of a path, or to "" and -1 when no
# layer folder holds it (a third-party header).
function(layer_of path out_folder out_rank)
  set(best_folder "")
  set(best_rank -1)
  set(best_length 0)
  set(index 0)
  foreach(folder IN LISTS layer_folders)
    string(LENGTH "${folder}/" length)
    string(SUBSTRING "${path}" 0 ${length} head)
    if(head STREQUAL "${folder}/" AND length GREATER best_length)
      set(best_folder ${folder})
      list(GET layer_ranks ${index} best_rank)
      set(best_length ${length})
    endif()
    math(EXPR index "${index} + 1")
  endforeach()
  set(${out_folder} "${best_folder}" PARENT_SCOPE)
  set(${out_rank} ${best_rank} PARENT_SCOPE)
endfunction()

set(faults "")
set(used_reaches "")
set(file_count 0)
set(arrow_count 0)

set(roots "")
foreach(folder IN LISTS layer_folders)
  if(NOT folder MATCHES "/")
    list(APPEND roots ${folder})
  endif()
endforeach()

foreach(root IN LISTS roots)
  if(NOT IS_DIRECTORY ${SOURCE_DIR}/${root})
    continue() # a subsystem still to come
  endif()
  file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
    ${SOURCE_DIR}/${root}/*.h ${SOURCE_DIR}/${root}/*.hpp ${SOURCE_DIR}/${root}/*.inl
    ${SOURCE_DIR}/${root}/*.cpp ${SOURCE_DIR}/${root}/*.cc)
  list(SORT sources)
  foreach(source IN LISTS sources)
    math(EXPR file_count "${file_count} + 1")
    layer_of(${source} own_folder own_rank)
    file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]+/")
    foreach(line IN LISTS includes)
      if(NOT line MATCHES "include[ \t]*[\"<]([^\">]+)[\">]")
        continue()
      endif()
      set(header ${CMAKE_MATCH_1})
      layer_of(${header} target_folder target_rank)
      if(target_rank LESS 0)
        continue() # a third-party header
      endif()
      if(NOT target_folder STREQUAL own_folder)
        math(EXPR arrow_count "${arrow_count} + 1")
      endif()
      # A detail/ header belongs to the folder that holds that detail/: only files
      # in that folder or its subfolders include it.
      if(header MATCHES "^(.*)/detail/")
        set(owner ${CMAKE_MATCH_1})
        string(LENGTH "${owner}/" length)
        string(SUBSTRING "${source}" 0 ${length} head)
        if(NOT head STREQUAL "${owner}/")
          list(APPEND faults "${source} includes ${header}, an internal header of ${owner}/")
          continue()
        endif()
      endif()
      if(target_rank LESS_EQUAL own_rank)
        continue()
      endif()
      list(FIND reaches "${source}>${header}" reach_index)
      if(reach_index LESS 0)
        list(APPEND faults "${source} includes ${header}: ${own_folder}/ may not reach up into ${target_folder}/ (move the code down, forward-declare, or list the reach with its reason in the table)")
      else()
        list(APPEND used_reaches "${source}>${header}")
      endif()
    endforeach()
  endforeach()
endforeach()

foreach(reach IN LISTS reaches)
  list(FIND used_reaches "${reach}" used)
  if(used LESS 0)
    string(REPLACE ">" " includes " said "${reach}")
    list(APPEND faults "listed reach no longer made, remove it from the table: ${said}")
  endif()
endforeach()

list(LENGTH reaches reach_count)
if(faults)
  list(LENGTH faults fault_count)
  list(JOIN faults "\n  " fault_text)
  message(FATAL_ERROR "layering: ${fault_count} fault(s) against ${TABLE}:\n  ${fault_text}")
endif()
message(STATUS "layering: ${file_count} files, ${arrow_count} includes across layers, ${reach_count} listed reaches, all allowed")
