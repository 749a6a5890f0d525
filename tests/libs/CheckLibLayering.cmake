cmake_minimum_required(VERSION 3.25)
# Fails when a library's folder is missing though ranked, or a source of
# libs/ includes a header of a folder it may not reach in the order of
# libs/LibLayering.cmake.
# Run as: cmake -DSOURCE_DIR=<project> -P CheckLibLayering.cmake
include(${SOURCE_DIR}/libs/LibLayering.cmake)
tarnwick_lib_folder_faults(${SOURCE_DIR}/libs folder_faults)
tarnwick_lib_include_faults(${SOURCE_DIR}/libs include_faults)
set(faults ${folder_faults} ${include_faults})
if(faults)
    list(JOIN faults "\n  " text)
    message(FATAL_ERROR "The libraries' folders reach folders that are not below them:\n  ${text}")
endif()
tarnwick_lib_ranks()
list(LENGTH TARNWICK_LIB_FOLDERS count)
message(STATUS "libs: ${count} folders, every include line reaches down")
