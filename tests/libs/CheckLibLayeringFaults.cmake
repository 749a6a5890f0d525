cmake_minimum_required(VERSION 3.25)
# The library check finds each kind of fault in a small tree of its own,
# and nothing more, so that a check that reads no line cannot pass.
# Run as: cmake -DSOURCE_DIR=<project> -DWORK_DIR=<scratch folder> -P CheckLibLayeringFaults.cmake
include(${SOURCE_DIR}/libs/LibLayering.cmake)
set(TARNWICK_LIB_RANKS "base" "lib other" "top")
set(TARNWICK_LIB_FOLDERS_base "")
set(TARNWICK_LIB_FOLDERS_lib "low" "high" "gone")
set(TARNWICK_LIB_FOLDERS_other "x")
set(TARNWICK_LIB_FOLDERS_top "x" "soon")
set(TARNWICK_LIB_FOLDERS_TO_COME "top/soon" "other/x")

set(libs ${WORK_DIR}/libs)
file(REMOVE_RECURSE ${libs})
# Each row: a file and the headers it includes.
set(tree
    "base/B.h"
    "base/B.cpp|B.h"
    "lib/low/L.h"
    "lib/low/Same.h"
    "lib/low/L.cpp|L.h|B.h|H.h"
    "lib/high/H.h"
    "lib/high/Same.h"
    "lib/high/H.cpp|H.h|../low/L.h"
    "lib/stray/S.cpp|L.h"
    "other/x/X.cpp|L.h"
    "top/x/T.cpp|L.h|B.h"
    "top/Exports.cpp|L.h"
    "extra/E.cpp")
foreach(row IN LISTS tree)
    string(REPLACE "|" ";" parts "${row}")
    list(POP_FRONT parts file)
    set(text "")
    foreach(header IN LISTS parts)
        string(APPEND text "#include \"${header}\"\n")
    endforeach()
    file(WRITE ${libs}/${file} "${text}")
endforeach()

tarnwick_lib_folder_faults(${libs} folder_faults)
tarnwick_lib_include_faults(${libs} include_faults)
set(found ${folder_faults} ${include_faults})
set(expected
    "libs/lib/gone is ranked but missing"
    "libs/other/x has landed: take it off TARNWICK_LIB_FOLDERS_TO_COME"
    "libs/extra is no ranked library"
    "libs/extra/E.cpp lies in no ranked folder"
    "libs/lib/stray/S.cpp lies in no ranked folder"
    "Same.h is a header of both libs/lib/high and libs/lib/low"
    "libs/lib/high/H.cpp includes ../low/L.h by a path out of its folder"
    "libs/lib/low/L.cpp includes H.h of libs/lib/high"
    "libs/other/x/X.cpp includes L.h of libs/lib/low")
list(SORT found)
list(SORT expected)
if(NOT found STREQUAL expected)
    list(JOIN found "\n  " found_text)
    list(JOIN expected "\n  " expected_text)
    message(FATAL_ERROR "The check found:\n  ${found_text}\nwhere it should find:\n  ${expected_text}")
endif()
