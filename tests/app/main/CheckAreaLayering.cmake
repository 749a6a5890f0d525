cmake_minimum_required(VERSION 3.25)
# Fails when a source of an app area includes a header of an area that is
# not below it in the order of app/AreaLayering.cmake.
# Run as: cmake -DSOURCE_DIR=<project> -P CheckAreaLayering.cmake
include(${SOURCE_DIR}/app/AreaLayering.cmake)
tarnwick_area_include_faults(${SOURCE_DIR}/app faults)
if(faults)
    list(JOIN faults "\n  " text)
    message(FATAL_ERROR "Sources include headers of areas that are not below them:\n  ${text}")
endif()
tarnwick_area_ranks()
list(LENGTH TARNWICK_AREAS count)
message(STATUS "app: ${count} areas, every include line reaches down")
