# The floor check against the compiler's own dependency files: probe files with each way of
# spelling a forbidden include are preprocessed in a copy of src/ made of links, and the
# check must refuse each with its reason, and pass a file that keeps to its floor.
# CXX: the compiler; SOURCE_DIR; WORK: a scratch folder; FLOORS: lowest first.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${WORK}")
file(GLOB folders LIST_DIRECTORIES true RELATIVE "${SOURCE_DIR}/src" "${SOURCE_DIR}/src/*")
foreach(folder IN LISTS folders)
  if(IS_DIRECTORY "${SOURCE_DIR}/src/${folder}")
    file(MAKE_DIRECTORY "${WORK}/src/${folder}")
    file(GLOB files RELATIVE "${SOURCE_DIR}/src/${folder}" "${SOURCE_DIR}/src/${folder}/*")
    foreach(f IN LISTS files)
      file(CREATE_LINK "${SOURCE_DIR}/src/${folder}/${f}" "${WORK}/src/${folder}/${f}" SYMBOLIC)
    endforeach()
  endif()
endforeach()

set(failures "")
# name | floor | file under src/ | its text | what the refusal must say ("" : passes)
set(cases
  "quoted SDL|play|play/probe.cpp|#include \"SDL2/SDL.h\"|reaches /usr/include/SDL2/SDL.h"
  "parent path|play|play/probe.cpp|#include \"../platform/harness.h\"|reaches src/platform/harness.h"
  "quoted png|play|play/probe.cpp|#include \"png.h\"|png.h:"
  "angled harness|play|play/probe.cpp|#include <platform/harness.h>|reaches src/platform/harness.h"
  "floor above|play|play/probe.cpp|#include \"shell/reset.h\"|src/shell is a floor above play"
  "through a header|shell|shell/probe.cpp|#include \"world/probe.h\"|src/world/probe.h (floor world) reaches src/shell/reset.h"
  "cycle|shell|shell/probe.cpp|#include \"world/probe.h\"|include each other in a cycle"
  "its own floor and below|play|play/probe.cpp|#include \"core/state.h\"\n#include \"platform/platform.h\"\n#include \"rooms/rooms.h\"\n#include <vector>|")
foreach(c IN LISTS cases)
  string(REPLACE "|" ";" parts "${c}")
  list(GET parts 0 name)
  list(GET parts 1 floor)
  list(GET parts 2 path)
  list(GET parts 3 text)
  list(LENGTH parts n)
  set(expect "")
  if(n GREATER 4)
    list(GET parts 4 expect)
  endif()
  string(REPLACE "\\n" "\n" text "${text}")
  set(source "${WORK}/src/${path}")
  file(WRITE "${source}" "${text}\nint probe() { return 0; }\n")
  if(text MATCHES "world/probe.h")
    # A header of a low floor that reaches up to the floor of the file including it.
    file(WRITE "${WORK}/src/world/probe.h" "#pragma once\n#include \"../shell/reset.h\"\n")
  endif()
  set(depfile "${WORK}/probe.cpp.o.d")
  execute_process(COMMAND "${CXX}" -std=c++20 -I "${WORK}/src" -E -MD -MT probe.cpp.o
                          -MF "${depfile}" "${source}" -o /dev/null
                  RESULT_VARIABLE compiled ERROR_VARIABLE compile_errors)
  if(compiled)
    string(APPEND failures "${name}: the probe did not preprocess:\n${compile_errors}\n")
    continue()
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" "-DFLOORS=${FLOORS}" "-DDEPFILES=${depfile}=${floor}"
                          "-DSOURCE_DIR=${WORK}" "-DBUILD_DIR=${WORK}"
                          -P "${CMAKE_CURRENT_LIST_DIR}/platform_door.cmake"
                  RESULT_VARIABLE refused OUTPUT_VARIABLE out ERROR_VARIABLE err)
  file(REMOVE "${source}" "${WORK}/src/world/probe.h")
  string(REGEX REPLACE "[ \t\n]+" " " said "${out}${err}")
  if(expect STREQUAL "")
    if(refused)
      string(APPEND failures "${name}: refused a file that keeps to its floor:\n${err}\n")
    endif()
  elseif(NOT refused)
    string(APPEND failures "${name}: passed\n")
  else()
    string(FIND "${said}" "${expect}" at)
    if(at LESS 0)
      string(APPEND failures "${name}: refused without saying \"${expect}\":\n${err}\n")
    endif()
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
