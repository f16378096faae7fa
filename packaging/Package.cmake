# The Debian package of the game, built by CPack from what `cmake --install` puts under /usr
# (scripts/package runs it). Dependencies come from the shared libraries the game links
# (dpkg-shlibdeps), plus what it opens at run time, which no link shows: the font, and the
# OpenGL library that libepoxy and SDL load for the window.

set(TH_PACKAGE_MAINTAINER "Timberhold developers <timberhold@example.org>")

# The manual page, the changelog and the copyright notice where Debian's tools look for them,
# compressed as they want (no time stamp inside, so the package is the same on every build).
file(STRINGS packaging/changelog TH_CHANGELOG_TOP LIMIT_COUNT 1)
if(NOT TH_CHANGELOG_TOP MATCHES "^timberhold \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "packaging/changelog has no entry for version ${PROJECT_VERSION} at its top")
endif()
configure_file(packaging/timberhold.6.in ${CMAKE_BINARY_DIR}/timberhold.6 @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog)
foreach(page ${CMAKE_BINARY_DIR}/timberhold.6 ${CMAKE_SOURCE_DIR}/packaging/changelog)
    get_filename_component(name ${page} NAME)
    execute_process(COMMAND gzip -9 --no-name --stdout ${page} OUTPUT_FILE ${CMAKE_BINARY_DIR}/${name}.gz
        COMMAND_ERROR_IS_FATAL ANY)
endforeach()
install(FILES ${CMAKE_BINARY_DIR}/timberhold.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_BINARY_DIR}/changelog.gz packaging/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/timberhold)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME timberhold)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# The long description as the package lists it: lines of at most 80 characters.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "single-player 3D base-defence game for touch screens
A hero with an axe chops the trees around his base into wood and gold, builds
and upgrades a barrack, a fort with gates and a shop, and defends the base
against waves of raiders together with the barrack's soldiers. It plays in a
portrait window with a mouse, a touch screen or the keyboard; every part of it
also runs headless, without a window, with a bot at the controls.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${TH_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
