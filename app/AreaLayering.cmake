# The program's areas in one order, lowest first. An area may link, include
# or add the include path of an area of a lower rank only; areas of one rank
# stand beside each other and reach neither.
set(TARNWICK_AREA_RANKS
    "core"
    "database"
    "records"
    "editor/richtext notes organizer"
    "articles"
    "editor/task editor/window"
    "publishing"
    "tasks"
    "microblog photos"
    "mainwindow"
    "main")

# Areas ranked ahead of their landing, so that they land in place. Each must
# not exist yet: the one that lands takes its name off this list.
set(TARNWICK_AREAS_TO_COME "")

# Sets <area>_rank for every area and TARNWICK_AREAS to all of them.
macro(tarnwick_area_ranks)
    set(TARNWICK_AREAS "")
    set(rank 0)
    foreach(group IN LISTS TARNWICK_AREA_RANKS)
        string(REPLACE " " ";" group_areas "${group}")
        foreach(area IN LISTS group_areas)
            set(${area}_rank ${rank})
            list(APPEND TARNWICK_AREAS ${area})
        endforeach()
        math(EXPR rank "${rank} + 1")
    endforeach()
endmacro()

# Lists in out every area whose folder is missing though ranked, or exists
# though marked as still to come.
function(tarnwick_area_folder_faults app_dir out)
    tarnwick_area_ranks()
    set(faults "")
    foreach(area IN LISTS TARNWICK_AREAS)
        set(to_come FALSE)
        if(area IN_LIST TARNWICK_AREAS_TO_COME)
            set(to_come TRUE)
        endif()
        if(IS_DIRECTORY ${app_dir}/${area} AND to_come)
            list(APPEND faults "app/${area} has landed: take it off TARNWICK_AREAS_TO_COME")
        elseif(NOT EXISTS ${app_dir}/${area}/CMakeLists.txt AND NOT to_come)
            list(APPEND faults "app/${area} is ranked but has no CMakeLists.txt")
        endif()
    endforeach()
    set(${out} "${faults}" PARENT_SCOPE)
endfunction()

# The area whose folder holds path (absolute), or "" outside the areas. The
# program's own main.cpp counts as main.
function(tarnwick_area_of_path app_dir path out)
    set(found "")
    if(path STREQUAL app_dir)
        set(found main)
    endif()
    foreach(area IN LISTS TARNWICK_AREAS)
        string(FIND "${path}/" "${app_dir}/${area}/" at)
        if(at EQUAL 0)
            set(found ${area})
        endif()
    endforeach()
    set(${out} "${found}" PARENT_SCOPE)
endfunction()

# Lists in out every include line of a source of app/ that names a header of
# an area not below the source's own. A header name the source's own area
# has is its own.
function(tarnwick_area_include_faults app_dir out)
    tarnwick_area_ranks()
    foreach(area IN LISTS TARNWICK_AREAS)
        file(GLOB headers "${app_dir}/${area}/*.h")
        foreach(header IN LISTS headers)
            get_filename_component(name "${header}" NAME)
            list(APPEND area_of_${name} ${area})
        endforeach()
    endforeach()
    set(faults "")
    file(GLOB_RECURSE sources "${app_dir}/*.h" "${app_dir}/*.cpp")
    foreach(source IN LISTS sources)
        get_filename_component(folder "${source}" DIRECTORY)
        tarnwick_area_of_path("${app_dir}" "${folder}" own)
        if(NOT own)
            continue()
        endif()
        file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
        foreach(line IN LISTS lines)
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*)[\">].*" "\\1" included
                   "${line}")
            get_filename_component(name "${included}" NAME)
            if(NOT DEFINED area_of_${name} OR own IN_LIST area_of_${name})
                continue()
            endif()
            foreach(other IN LISTS area_of_${name})
                if(NOT ${${other}_rank} LESS ${${own}_rank})
                    file(RELATIVE_PATH file "${app_dir}" "${source}")
                    list(APPEND faults "app/${file} includes ${name} of app/${other}")
                endif()
            endforeach()
        endforeach()
    endforeach()
    list(REMOVE_DUPLICATES faults)
    set(${out} "${faults}" PARENT_SCOPE)
endfunction()

# Lists in out every link and include path of the area targets that reaches
# an area not below the target's own. Call after every area is added.
function(tarnwick_area_link_faults app_dir out)
    tarnwick_area_ranks()
    foreach(area IN LISTS TARNWICK_AREAS)
        string(REPLACE "/" "_" target "tarnwick_${area}")
        set(target_of_${area} ${target})
        set(area_of_${target} ${area})
    endforeach()
    set(faults "")
    foreach(area IN LISTS TARNWICK_AREAS)
        set(target ${target_of_${area}})
        if(NOT TARGET ${target})
            continue()
        endif()
        set(reached "")
        foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
            get_target_property(links ${target} ${property})
            foreach(link IN LISTS links)
                string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
                if(DEFINED area_of_${link})
                    set(other ${area_of_${link}})
                    list(APPEND reached ${other})
                    if(NOT other STREQUAL area AND NOT ${${other}_rank} LESS ${${area}_rank})
                        list(APPEND faults "${target} links ${link} of app/${other}")
                    endif()
                endif()
            endforeach()
        endforeach()
        foreach(property INCLUDE_DIRECTORIES INTERFACE_INCLUDE_DIRECTORIES)
            get_target_property(folders ${target} ${property})
            foreach(folder IN LISTS folders)
                tarnwick_area_of_path("${app_dir}" "${folder}" other)
                if(NOT other OR other STREQUAL area)
                    continue()
                endif()
                if(NOT ${${other}_rank} LESS ${${area}_rank})
                    list(APPEND faults "${target} adds the include path of app/${other}")
                elseif(NOT other IN_LIST reached)
                    list(APPEND faults
                         "${target} adds the include path of app/${other} without linking it")
                endif()
            endforeach()
        endforeach()
    endforeach()
    list(REMOVE_DUPLICATES faults)
    set(${out} "${faults}" PARENT_SCOPE)
endfunction()
