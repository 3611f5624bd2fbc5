# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package, made by CPack from the install rules (`cpack -G DEB` in a build folder;
# scripts/setup.sh package does it from a Release build). CPack rather than a debian/ folder:
# the install rules already say where every file goes, and the version is the project's own.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME linkpace)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Wi-Fi link details, live traffic, speed test and Wi-Fi scanner")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Linkpace <packages@linkpace.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://linkpace.org/apps/linkpace/")
# The long description, under the summary.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Linkpace puts a tray item with the joined Wi-Fi
network's name and the live receive and send rates on the desktop. Its popover
shows the current link; its main window holds the Wi-Fi details and an internet
speed test with a history of the results; its Wi-Fi scanner lists the networks
around with charts of their signal and of the channel spectrum.")
# The libraries come from dpkg-shlibdeps; Qt's plugins are loaded at run time, so it cannot see
# them: the X11 platform and the SQLite driver of the history.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6sql6-sqlite")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "hicolor-icon-theme")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# A native package's changelog: changelog.gz.
set(linkpace_docs ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_PACKAGE_NAME})
configure_file(${PROJECT_SOURCE_DIR}/packaging/deb/changelog
    ${PROJECT_BINARY_DIR}/packaging/changelog @ONLY)
add_custom_command(
    OUTPUT ${PROJECT_BINARY_DIR}/packaging/changelog.gz
    COMMAND gzip -9nf -k ${PROJECT_BINARY_DIR}/packaging/changelog
    DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog
    VERBATIM)
add_custom_target(linkpace_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/deb/copyright
    ${PROJECT_BINARY_DIR}/packaging/changelog.gz
    DESTINATION ${linkpace_docs})

include(CPack)
