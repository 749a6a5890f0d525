# The installed program: <prefix>/bin/tarnwick, its libraries in
# <prefix>/lib/tarnwick and its plug-ins in the Plugin folder there (found
# through the run path and platform/Library.cpp, which tells this layout by
# lib/tarnwick beside bin/), the menu entry, icons, metainfo and man page
# under <prefix>/share.
set(TARNWICK_INSTALL_LIBDIR lib/tarnwick)

set_target_properties(tarnwick PROPERTIES INSTALL_RPATH "$ORIGIN/../${TARNWICK_INSTALL_LIBDIR}")
install(TARGETS tarnwick RUNTIME DESTINATION bin)

# Every library the build puts beside the program goes to the library
# folder, with the sub-folder it has there.
set(installed_libraries "")
foreach(dir IN LISTS TARNWICK_SOURCE_DIRS)
    if(NOT EXISTS ${CMAKE_SOURCE_DIR}/${dir}/CMakeLists.txt)
        continue()
    endif()
    tarnwick_collect_targets(${CMAKE_SOURCE_DIR}/${dir} targets)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(NOT type MATCHES "^(SHARED|MODULE)_LIBRARY$" OR target IN_LIST installed_libraries)
            continue()
        endif()
        get_target_property(folder ${target} LIBRARY_OUTPUT_DIRECTORY)
        file(RELATIVE_PATH below ${TARNWICK_OUTPUT_DIR} ${folder})
        if(below MATCHES "^\\.\\.")
            continue()
        endif()
        install(TARGETS ${target} LIBRARY DESTINATION ${TARNWICK_INSTALL_LIBDIR}/${below})
        list(APPEND installed_libraries ${target})
    endforeach()
endforeach()

set(data ${CMAKE_SOURCE_DIR}/data)
install(FILES ${data}/org.tarnwick.Tarnwick.desktop DESTINATION share/applications)
install(FILES ${data}/org.tarnwick.Tarnwick.metainfo.xml DESTINATION share/metainfo)
foreach(size 16 22 24 32 48 64 128 256)
    install(FILES ${data}/icons/tarnwick-${size}.png
            DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME tarnwick.png)
endforeach()
install(FILES ${data}/icons/tarnwick.svg DESTINATION share/icons/hicolor/scalable/apps)
configure_file(${data}/tarnwick.1.in ${CMAKE_BINARY_DIR}/man/tarnwick.1 @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/man/tarnwick.1 DESTINATION share/man/man1)

# A check of the install: into a folder of its own, from the built files
# (nothing is rebuilt), then the menu entry and metainfo validated and the
# program started from there.
add_test(NAME install_prefix
         COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR} -DSOURCE=${CMAKE_SOURCE_DIR}
                 -DPREFIX=${CMAKE_BINARY_DIR}/install-test -P ${CMAKE_SOURCE_DIR}/cmake/InstallTest.cmake)
set_tests_properties(install_prefix PROPERTIES LABELS install ENVIRONMENT "QT_QPA_PLATFORM=offscreen")

# ./build.sh package: a .deb whose dependencies dpkg-shlibdeps reads from
# the programs' libraries, and the packages the program loads at run time
# without linking them.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarnwick)
set(CPACK_PACKAGE_VENDOR "The Tarnwick developers")
set(CPACK_PACKAGE_CONTACT "The Tarnwick developers <tarnwick@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "write in a private store and publish to blogs, micro-blogs, photo albums and FTP")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The run build carries debug information; the package does not.
set(CPACK_STRIP_FILES ON)
# The embedded database engine, the window system's
# plug-in of Qt and the dictionaries; the key ring the passwords are kept in.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "firebird3.0-server-core, qt6-qpa-plugins, hunspell-en-us, mythes-en-us")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gnome-keyring")
include(CPack)
