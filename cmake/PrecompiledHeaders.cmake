# Precompiled headers for every target of ours: the Qt and standard headers
# of cmake/pch/TarnwickPch.h (and GoogleTest for the test programs) are parsed
# once per group of targets that compile alike. A header is some 200 MB and a
# unit's worth of compiling, so the groups are kept as few as is safe.
#
# GCC takes a header made under other settings only when every macro defined
# when it was made is defined the same way at its use; further macros at the
# use are fine as long as the header never reads them. So each group's header
# is made by a small target of its own that has just what the group shares:
# the same Qt level (Core, Gui or Widgets: what the header finds to include),
# GoogleTest or not, options, visibility, and the definitions the header may
# read (the compiler's, Qt's and GoogleTest's). Our own definitions (paths,
# names, switches) and Qt's per-module markers are left to the members. A
# wrong grouping shows as -Winvalid-pch, an error with TARNWICK_WERROR.
# Included after every folder is added.
set(TARNWICK_PCH_HEADER ${CMAKE_SOURCE_DIR}/cmake/pch/TarnwickPch.h)

# The targets whose usage requirements (definitions, options, include paths)
# reach a target: its own links, then what each of them passes on.
function(tarnwick_link_closure target out)
    get_target_property(queue ${target} LINK_LIBRARIES)
    if(NOT queue)
        set(queue "")
    endif()
    set(seen "")
    list(LENGTH queue left)
    # Counted, not tested by value: a list whose text ends in -NOTFOUND is
    # false to while().
    while(left GREATER 0)
        list(POP_FRONT queue current)
        # Links made from another folder come wrapped in ::@(folder) ... ::@.
        string(REGEX REPLACE "^::@([(][^)]*[)])?" "" current "${current}")
        if(current STREQUAL "" OR current IN_LIST seen OR current MATCHES "^[$]<"
           OR current MATCHES "^-")
            list(LENGTH queue left)
            continue()
        endif()
        list(APPEND seen ${current})
        if(TARGET ${current})
            get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
            if(NOT interface)
                set(interface "")
            endif()
            foreach(link IN LISTS interface)
                # What a static library links privately reaches only the link.
                if(NOT link MATCHES "^[$]<LINK_ONLY:")
                    list(APPEND queue ${link})
                endif()
            endforeach()
        endif()
        list(LENGTH queue left)
    endwhile()
    set(${out} ${seen} PARENT_SCOPE)
endfunction()

# The compile options other than include paths of a pkg-config target made
# in another folder, from the modules it was asked for.
function(tarnwick_pkg_config_options prefix out)
    get_property(known GLOBAL PROPERTY tarnwick_pkg_options_${prefix} SET)
    if(known)
        get_property(flags GLOBAL PROPERTY tarnwick_pkg_options_${prefix})
        set(${out} ${flags} PARENT_SCOPE)
        return()
    endif()
    set(modules ${__pkg_config_arguments_${prefix}})
    list(REMOVE_ITEM modules REQUIRED QUIET IMPORTED_TARGET GLOBAL NO_CMAKE_PATH
         NO_CMAKE_ENVIRONMENT_PATH)
    execute_process(COMMAND ${PKG_CONFIG_EXECUTABLE} --cflags-only-other ${modules}
        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
    if(failed)
        set(flags "PkgConfig::${prefix}")
    endif()
    separate_arguments(flags UNIX_COMMAND "${flags}")
    set_property(GLOBAL PROPERTY tarnwick_pkg_options_${prefix} ${flags})
    set(${out} ${flags} PARENT_SCOPE)
endfunction()

# Definitions the header can never read: ours (not named like the compiler's,
# Qt's or GoogleTest's), Qt's module markers and its test case folders, which
# only QtTest reads.
# A definition under a condition ($<cond:NAME=value>) is judged by its name.
function(tarnwick_pch_unread definition out)
    set(unread OFF)
    set(name "${definition}")
    if(name MATCHES "^[$]<")
        if(NOT name MATCHES "^[$]<.*:([A-Za-z_][A-Za-z0-9_]*)(=[^:]*)?>$")
            set(${out} OFF PARENT_SCOPE)
            return()
        endif()
        set(name "${CMAKE_MATCH_1}")
    endif()
    string(REGEX REPLACE "=.*" "" name "${name}")
    if(NOT name MATCHES "^(_|Q|GTEST_|GMOCK_|NDEBUG$)" OR name MATCHES "^QT_[A-Z0-9]+_LIB$"
       OR name MATCHES "^QT_TESTCASE_")
        set(unread ON)
    endif()
    set(${out} ${unread} PARENT_SCOPE)
endfunction()

# tarnwick_pch_key(<target> <out key> <out definitions>): how the target's
# header must be made, and the definitions its maker takes.
function(tarnwick_pch_key target out_key out_definitions)
    get_target_property(type ${target} TYPE)
    tarnwick_link_closure(${target} closure)
    set(qt none)
    foreach(level Core Gui Widgets)
        if("Qt6::${level}" IN_LIST closure)
            set(qt ${level})
        endif()
    endforeach()
    set(test "")
    if("GTest::gtest" IN_LIST closure OR "GTest::gmock" IN_LIST closure)
        set(test gtest)
    endif()
    get_target_property(options ${target} COMPILE_OPTIONS)
    get_target_property(own ${target} COMPILE_DEFINITIONS)
    if(NOT options)
        set(options "")
    endif()
    set(all "")
    if(own)
        set(all ${own})
    endif()
    set(unseen "")
    foreach(link IN LISTS closure)
        if(NOT TARGET ${link})
            # A plain library name brings no definitions; a target this
            # folder cannot see might: its name stands for what it brings,
            # unless it is pkg-config's, whose flags can be asked again.
            string(REGEX REPLACE "^PkgConfig::" "" prefix "${link}")
            if(NOT prefix STREQUAL link AND DEFINED CACHE{__pkg_config_arguments_${prefix}})
                tarnwick_pkg_config_options(${prefix} pkg_options)
                list(APPEND options ${pkg_options})
            elseif(link MATCHES "::")
                list(APPEND unseen ${link})
            endif()
            continue()
        endif()
        get_target_property(link_definitions ${link} INTERFACE_COMPILE_DEFINITIONS)
        if(link_definitions)
            list(APPEND all ${link_definitions})
        endif()
        get_target_property(link_options ${link} INTERFACE_COMPILE_OPTIONS)
        if(link_options)
            list(APPEND options ${link_options})
        endif()
    endforeach()
    set(definitions "")
    foreach(definition IN LISTS all)
        tarnwick_pch_unread("${definition}" unread)
        if(NOT unread)
            list(APPEND definitions "${definition}")
        endif()
    endforeach()
    foreach(list definitions options unseen)
        list(SORT ${list})
        list(REMOVE_DUPLICATES ${list})
    endforeach()
    get_target_property(visibility ${target} CXX_VISIBILITY_PRESET)
    # Programs compile position-independent as -fPIE, libraries as -fPIC.
    set(kind lib)
    if(type STREQUAL "EXECUTABLE")
        set(kind exe)
    endif()
    string(MAKE_C_IDENTIFIER
           "${kind}${qt}${test}${options}${definitions}${unseen}${visibility}" key)
    set(${out_key} ${key} PARENT_SCOPE)
    set(${out_definitions} "${definitions}" PARENT_SCOPE)
    set(tarnwick_pch_test ${test} PARENT_SCOPE)
endfunction()

tarnwick_collect_targets(${CMAKE_SOURCE_DIR} all_targets)
set(pch_candidates "")
set(pch_small "")
foreach(target IN LISTS all_targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|EXECUTABLE)$")
        continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    list(FILTER sources INCLUDE REGEX "[.]cpp$")
    list(LENGTH sources count)
    # Making a header costs about one unit: a target of one or two units
    # only takes a header that another target makes anyway.
    if(count LESS 3)
        list(APPEND pch_small ${target})
    else()
        list(APPEND pch_candidates ${target})
    endif()
endforeach()

set(pch_count 0)
foreach(target IN LISTS pch_candidates pch_small)
    tarnwick_pch_key(${target} key definitions)
    if(NOT DEFINED pch_maker_${key})
        if(target IN_LIST pch_small)
            continue()
        endif()
        set(maker tarnwick_pch_${pch_count})
        math(EXPR pch_count "${pch_count} + 1")
        # Objects only, never linked: a program's maker compiles as programs
        # do (-fPIE where a library has -fPIC).
        add_library(${maker} OBJECT ${CMAKE_SOURCE_DIR}/cmake/pch/PchMaker.cpp)
        set(options "$<TARGET_PROPERTY:${target},COMPILE_OPTIONS>")
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "EXECUTABLE")
            set_target_properties(${maker} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
            set(options "-fPIE;${options}")
        endif()
        get_target_property(visibility ${target} CXX_VISIBILITY_PRESET)
        get_target_property(inlines ${target} VISIBILITY_INLINES_HIDDEN)
        # The first member's options and include paths (with everything its
        # links pass on), and only the shared definitions.
        set_target_properties(${maker} PROPERTIES
            COMPILE_OPTIONS "${options}"
            INCLUDE_DIRECTORIES "$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>"
            COMPILE_DEFINITIONS "${definitions}"
            CXX_VISIBILITY_PRESET "${visibility}"
            VISIBILITY_INLINES_HIDDEN "${inlines}"
            EXCLUDE_FROM_ALL ON)
        set(headers ${TARNWICK_PCH_HEADER})
        if(tarnwick_pch_test)
            list(APPEND headers <gtest/gtest.h>)
        endif()
        target_precompile_headers(${maker} PRIVATE ${headers})
        set(pch_maker_${key} ${maker})
    endif()
    # Shared libraries would each define <name>_EXPORTS, which no code reads.
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(SHARED|MODULE)_LIBRARY$")
        set_target_properties(${target} PROPERTIES DEFINE_SYMBOL "")
    endif()
    target_precompile_headers(${target} REUSE_FROM ${pch_maker_${key}})
endforeach()
message(STATUS "Precompiled headers: ${pch_count}")
