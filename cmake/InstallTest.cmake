# cmake -DBUILD=<build folder> -DSOURCE=<checkout> -DPREFIX=<scratch folder> -P InstallTest.cmake
# Installs the built program into PREFIX and checks what a desktop user
# gets: the program, its libraries and plug-in, a menu entry and metainfo
# that their validators pass, the icons, a man page with every option of
# --help, and the program started from PREFIX with nothing from BUILD.
function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${ARGN}: ${status}\n${out}${err}")
    endif()
    set(out "${out}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${PREFIX})
run(${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX})

foreach(file bin/tarnwick lib/tarnwick/libtarnwick_platform.so lib/tarnwick/Holvane.so
        lib/tarnwick/FenwyrEngine.so lib/tarnwick/Plugin/Pimbrel.mtkx
        share/applications/org.tarnwick.Tarnwick.desktop
        share/metainfo/org.tarnwick.Tarnwick.metainfo.xml
        share/icons/hicolor/16x16/apps/tarnwick.png share/icons/hicolor/256x256/apps/tarnwick.png
        share/icons/hicolor/scalable/apps/tarnwick.svg share/man/man1/tarnwick.1)
    if(NOT EXISTS ${PREFIX}/${file})
        message(FATAL_ERROR "not installed: ${file}")
    endif()
endforeach()

run(desktop-file-validate ${PREFIX}/share/applications/org.tarnwick.Tarnwick.desktop)
if(out MATCHES "(error|warning):")
    message(FATAL_ERROR "the menu entry:\n${out}")
endif()
run(appstreamcli validate --no-net ${PREFIX}/share/metainfo/org.tarnwick.Tarnwick.metainfo.xml)

# Every library the installed files load comes from PREFIX or the system.
file(GLOB_RECURSE elves ${PREFIX}/bin/* ${PREFIX}/lib/*)
foreach(elf IN LISTS elves)
    run(ldd ${elf})
    string(REPLACE "${PREFIX}/" "" outside "${out}")
    if(out MATCHES "not found" OR outside MATCHES "${BUILD}/")
        message(FATAL_ERROR "${elf} loads from outside the install:\n${out}")
    endif()
endforeach()

# The menu entry's command, started from the prefix.
run(${PREFIX}/bin/tarnwick --version)
file(STRINGS ${SOURCE}/CMakeLists.txt project REGEX "^project\\(")
string(REGEX REPLACE ".*VERSION ([0-9.]+).*" "\\1" version "${project}")
if(NOT out STREQUAL "Tarnwick ${version}\n")
    message(FATAL_ERROR "--version says: ${out}")
endif()

run(${PREFIX}/bin/tarnwick --help)
file(READ ${PREFIX}/share/man/man1/tarnwick.1 manual)
string(REGEX MATCHALL "--[a-z-]+" options "${out}")
foreach(option IN LISTS options)
    string(REPLACE "-" "\\-" escaped "${option}")
    string(FIND "${manual}" "${escaped}" at)
    if(at LESS 0)
        message(FATAL_ERROR "the man page lacks ${option}")
    endif()
endforeach()
file(REMOVE_RECURSE ${PREFIX})
