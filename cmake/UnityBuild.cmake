# Unity builds: each target of ours compiles its units in batches, so the
# common headers are read once per batch instead of once per unit (a target
# compiles in about a quarter of the time). Units that cannot share a batch
# (helpers of the same name in their unnamed namespaces, file-wide usings)
# are listed in cmake/UnityExclusions.txt and compile on their own.
# Included after every folder is added.
set(TARNWICK_UNITY_EXCLUSIONS ${CMAKE_SOURCE_DIR}/cmake/UnityExclusions.txt)
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${TARNWICK_UNITY_EXCLUSIONS})
file(STRINGS ${TARNWICK_UNITY_EXCLUSIONS} tarnwick_unity_excluded REGEX "^[^#]")
list(TRANSFORM tarnwick_unity_excluded PREPEND ${CMAKE_SOURCE_DIR}/)

tarnwick_collect_targets(${CMAKE_SOURCE_DIR} tarnwick_unity_targets)
foreach(target IN LISTS tarnwick_unity_targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
        continue()
    endif()
    get_target_property(imported ${target} IMPORTED)
    if(imported)
        continue()
    endif()
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON)
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    foreach(source IN LISTS sources)
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} NORMALIZE
                   OUTPUT_VARIABLE absolute)
        if(absolute IN_LIST tarnwick_unity_excluded)
            set_property(SOURCE ${absolute} TARGET_DIRECTORY ${target}
                         PROPERTY SKIP_UNITY_BUILD_INCLUSION ON)
        endif()
    endforeach()
endforeach()
