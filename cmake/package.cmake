# `cpack -G DEB` in the build folder makes varnock_<version>_<arch>.deb from the install rules.
set(CPACK_PACKAGE_NAME varnock)
set(CPACK_PACKAGE_VENDOR Varnock)
set(VARNOCK_PACKAGE_MAINTAINER "Varnock developers <maintainers@varnock.invalid>"
    CACHE STRING "The package's Maintainer field: name <address>")
set(CPACK_PACKAGE_CONTACT "${VARNOCK_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "find copies of JPEG pictures and move them to the trash")
# One paragraph, in lines short enough for the package tools.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Varnock finds JPEG files that show the same picture and moves the surplus\n"
    "copies to the desktop trash, where they can be restored. Nothing is ever\n"
    "deleted for good, and a file is never taken for its own copy. Two lists of\n"
    "folders say, for copies within each list and between them, which copy goes.\n"
    "The package holds the desktop program (varnock) and its headless companion\n"
    "(varnock-cli), which runs the same search from a terminal or a script.")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Beyond the libraries: the font the window's Japanese texts are drawn in, and Qt's own
# translations for the folder browser and the buttons of message boxes.
set(VARNOCK_FONT_PACKAGE fonts-noto-cjk)
# Qt draws the icon, an SVG, through its SVG image plugin, which no library of the programs
# links and dpkg-shlibdeps therefore cannot find.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${VARNOCK_FONT_PACKAGE}, qt6-translations-l10n, libqt6svg6")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${VARNOCK_HOMEPAGE}")

# What Debian's policy asks of every package's documentation folder: the copyright in the
# machine-readable format, and the changelog compressed without a name or time in its header.
set(doc_folder ${CMAKE_INSTALL_DATADIR}/doc/varnock)
install(FILES ${PROJECT_SOURCE_DIR}/data/copyright DESTINATION ${doc_folder})
configure_file(${PROJECT_SOURCE_DIR}/data/changelog.in ${PROJECT_BINARY_DIR}/data/changelog @ONLY)
set(changelog ${PROJECT_BINARY_DIR}/data/changelog.gz)
add_custom_command(
    OUTPUT ${changelog}
    COMMAND ${GZIP} -9n -c ${PROJECT_BINARY_DIR}/data/changelog > ${changelog}
    DEPENDS ${PROJECT_BINARY_DIR}/data/changelog
    COMMENT "Compressing the changelog")
add_custom_target(varnock_changelog ALL DEPENDS ${changelog})
install(FILES ${changelog} DESTINATION ${doc_folder})

include(CPack)
