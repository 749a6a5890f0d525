# Each test program runs once more as a single process in shuffled order, so
# that a case leaning on state an earlier case left behind shows up. Included
# after the test folders are added; picks up every `test_*` executable there.
# `ctest -L whole` runs only these; the seed is in the output of a failure.
#
# A fresh clone has no test times of its own, and ctest would start the
# programs in the order of their folders: the longest (seconds in a whole run
# on a shared machine) go first, so that none of them starts last and holds
# up the step alone.
set(tarnwick_whole_test_costs
    test_database 120 test_blogservice_manager 60 test_publishing 46 test_mainwindow 44
    test_tasks 41 test_app_core 38 test_lannix 34 test_editor_window 33 test_htmleditor_engine 32
    test_articles 32 test_brackel 30 test_blogservice_protocols 30)
foreach(dir IN LISTS TARNWICK_TEST_DIRS)
    if(NOT EXISTS ${CMAKE_SOURCE_DIR}/${dir}/CMakeLists.txt)
        continue()
    endif()
    get_property(targets DIRECTORY ${CMAKE_SOURCE_DIR}/${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(NOT type STREQUAL "EXECUTABLE" OR NOT target MATCHES "^test_")
            continue()
        endif()
        add_test(NAME ${target}.whole COMMAND ${target} --gtest_shuffle
                 WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/${dir})
        set_tests_properties(${target}.whole PROPERTIES
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
            LABELS whole
            TIMEOUT 1800)
        list(FIND tarnwick_whole_test_costs ${target} at)
        if(at GREATER -1)
            math(EXPR at "${at} + 1")
            list(GET tarnwick_whole_test_costs ${at} cost)
            set_tests_properties(${target}.whole PROPERTIES COST ${cost})
        endif()
    endforeach()
endforeach()

# The committed schema text is what its generator writes. The generator writes
# beside its own folder, so it runs on a copy of the tools.
find_package(Python3 COMPONENTS Interpreter)
set(schema_dir ${CMAKE_SOURCE_DIR}/app/database)
if(Python3_FOUND AND EXISTS ${schema_dir}/tools/make_schema.py)
    add_test(NAME schema_text_matches_generator
             COMMAND ${CMAKE_COMMAND} -DPYTHON=${Python3_EXECUTABLE} -DSOURCE=${schema_dir}
                     -DWORK=${CMAKE_BINARY_DIR}/schema-check
                     -P ${CMAKE_SOURCE_DIR}/cmake/CheckSchemaText.cmake)
endif()
