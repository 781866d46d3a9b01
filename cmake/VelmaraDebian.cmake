# The Debian package (bash scripts/package): `cpack --config BUILD/CPackConfig.cmake` writes
# velmara_VERSION_ARCH.deb with what `cmake --install` puts in place for a user: velmara,
# velmara-cli, the manual page, the help page, the desktop entry, the icon and the docs.
#
# The library component (headers, static archives, CMake and pkg-config files) stays out: it is
# for building other programs, which Debian keeps apart in a -dev package, and a user who installs
# the converter would otherwise get headers and archives under /usr/include and /usr/lib.
include(GNUInstallDirs)

# The docs beside the manual page, where Debian keeps a package's documentation.
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/velmara)
file(GLOB VELMARA_DOC_PAGES ${PROJECT_SOURCE_DIR}/docs/*.md)
install(FILES ${VELMARA_DOC_PAGES} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/velmara/docs)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmara)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Only the install rules without a component (the program's files), not the library component.
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};Velmara;Unspecified;/")
set(CPACK_PACKAGE_CONTACT "Velmara maintainers <velmara@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Japanese HTML to plain text, in batches")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Turns Japanese HTML pages (Shift-JIS, EUC-JP, JIS; UTF-8 and UTF-16 on request) into plain
text files, one page or whole trees at a time. The package holds the Qt window (velmara), the
command line (velmara-cli) with its manual page, the help page, a desktop entry and the docs.")
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The Depends line comes from dpkg-shlibdeps: the Debian packages of the shared libraries the
# binaries link (Qt 6, the C++ runtime, libc), with the versions they need.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/deb)
include(CPack)
