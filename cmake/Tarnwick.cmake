# tarnwick_sanitizer_shims(<test program>): under ThreadSanitizer, the
# program's own runtime defaults and its stand-ins for the calls the runtime
# gets wrong (tests/support/SanitizerClone.cpp).
function(tarnwick_sanitizer_shims name)
    if(NOT TSAN)
        return()
    endif()
    # Children started by Qt must not blind the sanitizer to the starting
    # thread's locks; a source of its own, as a library member would not be
    # pulled in for the Qt libraries' reference.
    target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/SanitizerClone.cpp)
    # It declares clone() itself, before any system header.
    set_source_files_properties(${CMAKE_SOURCE_DIR}/tests/support/SanitizerClone.cpp
        PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# tarnwick_test(<name> [LIBS ...] [LABELS ...]): one GoogleTest executable
# per area, built from every *.cpp of the calling folder.
function(tarnwick_test name)
    cmake_parse_arguments(ARG "" "" "LIBS;LABELS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    tarnwick_sanitizer_shims(${name})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} test_paths GTest::gtest GTest::gtest_main)
    set(props ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    if(ARG_LABELS)
        # One label only: a list would be split into further properties.
        list(LENGTH ARG_LABELS count)
        if(count GREATER 1)
            message(FATAL_ERROR "${name}: give one label")
        endif()
        list(APPEND props LABELS "${ARG_LABELS}")
    endif()
    if(TARNWICK_CASE_TESTS)
        gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${props})
    endif()
endfunction()

# tarnwick_library(<target> <file name without .so> ...): a loadable library
# named as the program expects it ("Holvane" gives "Holvane.so").
# Every library links the one shared platform, found beside it.
function(tarnwick_library target filename)
    add_library(${target} MODULE ${ARGN})
    set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME ${filename} SUFFIX ".so"
        BUILD_RPATH "$ORIGIN" INSTALL_RPATH "$ORIGIN")
    target_link_libraries(${target} PRIVATE platform)
    # The loader binds functions on first call, so a missing one must fail
    # the link instead; sanitizer runtimes live in the program.
    if(NOT TSAN AND NOT ASAN)
        target_link_options(${target} PRIVATE -Wl,--no-undefined)
    endif()
endfunction()

# Every target defined in the folder and below it.
function(tarnwick_collect_targets dir out)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(sub IN LISTS subdirs)
        tarnwick_collect_targets(${sub} sub_targets)
        list(APPEND targets ${sub_targets})
    endforeach()
    set(${out} ${targets} PARENT_SCOPE)
endfunction()
