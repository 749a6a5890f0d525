# The libraries in one order, lowest first. A library may link, include or
# add the include path of a library of a lower rank only; libraries of one
# rank stand beside each other and reach neither.
set(TARNWICK_LIB_RANKS
    "system"
    "htmleditor blogservice"
    "microblog")

# Each library's folders in one order, lowest first, read as the ranks
# above: a folder reaches the folders of its own library below it. The
# library's own folder, where its exports lie, stands above its folders.
set(TARNWICK_LIB_FOLDERS_system "")
set(TARNWICK_LIB_FOLDERS_htmleditor
    "editor"
    "engine"
    "panes/browser panes/spell panes/template panes/viewer"
    "views"
    "object")
set(TARNWICK_LIB_FOLDERS_blogservice
    "protocols"
    "rules"
    "manager"
    "providers"
    "library")
set(TARNWICK_LIB_FOLDERS_microblog
    "protocols"
    "services"
    "manager")

# Folders ranked ahead of their landing. Each must not exist yet: the one
# that lands takes its name off this list.
set(TARNWICK_LIB_FOLDERS_TO_COME
    "microblog/services")

# Sets TARNWICK_LIBS to the libraries, TARNWICK_LIB_FOLDERS to every ranked
# folder as <library>/<folder> and every library as itself, and for each of
# them lib_of_<folder>, lib_rank_<folder> (its library's rank) and
# folder_rank_<folder> (its rank inside its library).
macro(tarnwick_lib_ranks)
    set(TARNWICK_LIBS "")
    set(TARNWICK_LIB_FOLDERS "")
    set(rank 0)
    foreach(group IN LISTS TARNWICK_LIB_RANKS)
        string(REPLACE " " ";" group_libs "${group}")
        foreach(lib IN LISTS group_libs)
            list(APPEND TARNWICK_LIBS ${lib})
            set(folder_rank 0)
            foreach(folder_group IN LISTS TARNWICK_LIB_FOLDERS_${lib})
                string(REPLACE " " ";" group_folders "${folder_group}")
                foreach(folder IN LISTS group_folders)
                    list(APPEND TARNWICK_LIB_FOLDERS ${lib}/${folder})
                    set(lib_of_${lib}/${folder} ${lib})
                    set(lib_rank_${lib}/${folder} ${rank})
                    set(folder_rank_${lib}/${folder} ${folder_rank})
                endforeach()
                math(EXPR folder_rank "${folder_rank} + 1")
            endforeach()
            list(APPEND TARNWICK_LIB_FOLDERS ${lib})
            set(lib_of_${lib} ${lib})
            set(lib_rank_${lib} ${rank})
            set(folder_rank_${lib} ${folder_rank})
        endforeach()
        math(EXPR rank "${rank} + 1")
    endforeach()
endmacro()

# The ranked folder that holds path (an absolute folder), or "" when none
# does. A library's own folder holds only the files directly in it, so that
# a folder nobody ranked is seen.
function(tarnwick_lib_folder_of_path libs_dir path out)
    set(found "")
    foreach(folder IN LISTS TARNWICK_LIB_FOLDERS)
        if("${folder}" STREQUAL "${lib_of_${folder}}")
            if(path STREQUAL "${libs_dir}/${folder}")
                set(found ${folder})
            endif()
            continue()
        endif()
        string(FIND "${path}/" "${libs_dir}/${folder}/" at)
        if(at EQUAL 0)
            string(LENGTH "${found}" found_length)
            string(LENGTH "${folder}" length)
            if(length GREATER found_length)
                set(found ${folder})
            endif()
        endif()
    endforeach()
    set(${out} "${found}" PARENT_SCOPE)
endfunction()

# Whether a part of folder may reach other: a lower folder of its own
# library, or any folder of a lower library.
function(tarnwick_lib_reaches folder other out)
    set(result FALSE)
    if("${lib_of_${folder}}" STREQUAL "${lib_of_${other}}")
        if(${folder_rank_${other}} LESS ${folder_rank_${folder}})
            set(result TRUE)
        endif()
    elseif(${lib_rank_${other}} LESS ${lib_rank_${folder}})
        set(result TRUE)
    endif()
    set(${out} ${result} PARENT_SCOPE)
endfunction()

# Lists in out every library folder that is missing though ranked, that
# exists though marked as still to come, and every folder of libs/ that is
# no ranked library.
function(tarnwick_lib_folder_faults libs_dir out)
    tarnwick_lib_ranks()
    set(faults "")
    foreach(folder IN LISTS TARNWICK_LIB_FOLDERS)
        set(to_come FALSE)
        if(folder IN_LIST TARNWICK_LIB_FOLDERS_TO_COME)
            set(to_come TRUE)
        endif()
        if(IS_DIRECTORY ${libs_dir}/${folder} AND to_come)
            list(APPEND faults "libs/${folder} has landed: take it off TARNWICK_LIB_FOLDERS_TO_COME")
        elseif(NOT IS_DIRECTORY ${libs_dir}/${folder} AND NOT to_come)
            list(APPEND faults "libs/${folder} is ranked but missing")
        endif()
    endforeach()
    file(GLOB entries LIST_DIRECTORIES true RELATIVE ${libs_dir} ${libs_dir}/*)
    foreach(entry IN LISTS entries)
        if(IS_DIRECTORY ${libs_dir}/${entry} AND NOT entry IN_LIST TARNWICK_LIBS)
            list(APPEND faults "libs/${entry} is no ranked library")
        endif()
    endforeach()
    set(${out} "${faults}" PARENT_SCOPE)
endfunction()

# Lists in out every include line of a source of libs/ that names a header
# of a folder it may not reach or climbs out of its folder by path, every
# header name that two folders have, and every source outside the ranked
# folders.
function(tarnwick_lib_include_faults libs_dir out)
    tarnwick_lib_ranks()
    set(faults "")
    file(GLOB_RECURSE sources "${libs_dir}/*.h" "${libs_dir}/*.cpp")
    foreach(source IN LISTS sources)
        get_filename_component(dir "${source}" DIRECTORY)
        tarnwick_lib_folder_of_path("${libs_dir}" "${dir}" folder)
        file(RELATIVE_PATH file "${libs_dir}" "${source}")
        if(NOT folder)
            list(APPEND faults "libs/${file} lies in no ranked folder")
            continue()
        endif()
        set(folder_of_${file} ${folder})
        if(NOT source MATCHES "\\.h$")
            continue()
        endif()
        get_filename_component(name "${source}" NAME)
        foreach(other IN LISTS header_${name})
            if(NOT other STREQUAL folder)
                list(APPEND faults "${name} is a header of both libs/${other} and libs/${folder}")
            endif()
        endforeach()
        list(APPEND header_${name} ${folder})
    endforeach()
    foreach(source IN LISTS sources)
        file(RELATIVE_PATH file "${libs_dir}" "${source}")
        if(NOT DEFINED folder_of_${file})
            continue()
        endif()
        set(own ${folder_of_${file}})
        file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
        foreach(line IN LISTS lines)
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*)[\">].*" "\\1" included
                   "${line}")
            if(included MATCHES "(^|/)\\.\\./")
                list(APPEND faults "libs/${file} includes ${included} by a path out of its folder")
            endif()
            get_filename_component(name "${included}" NAME)
            if(NOT DEFINED header_${name} OR own IN_LIST header_${name})
                continue()
            endif()
            foreach(other IN LISTS header_${name})
                tarnwick_lib_reaches(${own} ${other} reaches)
                if(NOT reaches)
                    list(APPEND faults "libs/${file} includes ${name} of libs/${other}")
                endif()
            endforeach()
        endforeach()
    endforeach()
    list(REMOVE_DUPLICATES faults)
    set(${out} "${faults}" PARENT_SCOPE)
endfunction()

# The ranked folder of a target of libs/ in out: the one folder its sources
# lie in, or for a loadable library its library's own folder. Lists in
# faults_out the target's sources that lie in another folder.
function(tarnwick_lib_folder_of_target libs_dir target out faults_out)
    get_target_property(dir ${target} SOURCE_DIR)
    get_target_property(sources ${target} SOURCES)
    set(folders "")
    foreach(source IN LISTS sources)
        if(source MATCHES "^\\$<")
            continue()
        endif()
        get_filename_component(source "${source}" ABSOLUTE BASE_DIR "${dir}")
        string(FIND "${source}" "${libs_dir}/" at)
        if(NOT at EQUAL 0)
            continue()
        endif()
        get_filename_component(source_dir "${source}" DIRECTORY)
        tarnwick_lib_folder_of_path("${libs_dir}" "${source_dir}" folder)
        if(folder)
            list(APPEND folders ${folder})
        endif()
    endforeach()
    list(REMOVE_DUPLICATES folders)
    set(faults "")
    list(LENGTH folders count)
    get_target_property(type ${target} TYPE)
    if(count EQUAL 0)
        set(folder "")
    elseif(type STREQUAL "MODULE_LIBRARY" OR type STREQUAL "SHARED_LIBRARY")
        list(GET folders 0 first)
        set(folder ${lib_of_${first}})
        foreach(other IN LISTS folders)
            if(NOT "${lib_of_${other}}" STREQUAL "${folder}")
                list(APPEND faults "${target} compiles sources of libs/${other}")
            endif()
        endforeach()
    else()
        list(GET folders 0 folder)
        if(count GREATER 1)
            list(JOIN folders " and libs/" text)
            list(APPEND faults "${target} compiles sources of libs/${text}")
        endif()
    endif()
    set(${out} "${folder}" PARENT_SCOPE)
    set(${faults_out} "${faults}" PARENT_SCOPE)
endfunction()

# Lists in out every target of libs/ that compiles sources of two folders,
# and every link and include path of one that reaches a folder it may not.
# Call after every library is added.
function(tarnwick_lib_link_faults libs_dir out)
    tarnwick_lib_ranks()
    tarnwick_collect_targets(${libs_dir} targets)
    set(faults "")
    set(folder_targets "")
    foreach(target IN LISTS targets)
        tarnwick_lib_folder_of_target("${libs_dir}" ${target} folder target_faults)
        list(APPEND faults ${target_faults})
        if(folder)
            set(folder_of_${target} ${folder})
            list(APPEND folder_targets ${target})
        endif()
    endforeach()
    foreach(target IN LISTS folder_targets)
        set(own ${folder_of_${target}})
        set(reached "")
        foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
            get_target_property(links ${target} ${property})
            foreach(link IN LISTS links)
                string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
                string(REGEX REPLACE "^\\$<LINK_LIBRARY:[^,>]*,(.*)>$" "\\1" link "${link}")
                if(NOT DEFINED folder_of_${link})
                    continue()
                endif()
                set(other ${folder_of_${link}})
                list(APPEND reached ${other})
                if(other STREQUAL own)
                    continue()
                endif()
                tarnwick_lib_reaches(${own} ${other} reaches)
                if(NOT reaches)
                    list(APPEND faults "${target} links ${link} of libs/${other}")
                endif()
            endforeach()
        endforeach()
        foreach(property INCLUDE_DIRECTORIES INTERFACE_INCLUDE_DIRECTORIES)
            get_target_property(dirs ${target} ${property})
            foreach(dir IN LISTS dirs)
                tarnwick_lib_folder_of_path("${libs_dir}" "${dir}" other)
                if(NOT other OR other STREQUAL own)
                    continue()
                endif()
                tarnwick_lib_reaches(${own} ${other} reaches)
                if(NOT reaches)
                    list(APPEND faults "${target} adds the include path of libs/${other}")
                elseif(NOT other IN_LIST reached)
                    list(APPEND faults
                         "${target} adds the include path of libs/${other} without linking it")
                endif()
            endforeach()
        endforeach()
    endforeach()
    list(REMOVE_DUPLICATES faults)
    set(${out} "${faults}" PARENT_SCOPE)
endfunction()
