# `cpack -G DEB` in the build folder makes an installable Debian package of what
# `cmake --install` installs: the program, the desktop entry, the AppStream
# metainfo, the icon, the help document and the copyright file.
set(POMURO_PACKAGE_MAINTAINER "Pomuro developers <pomuro@example.invalid>" CACHE STRING
    "Maintainer field of the Debian package: a name and an address")

install(FILES ${PROJECT_SOURCE_DIR}/resources/debian/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pomuro)
set(CPACK_PACKAGE_VENDOR "Pomuro developers")
set(CPACK_PACKAGE_CONTACT "${POMURO_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "HTML source editor for Japanese users")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Pomuro edits HTML source text as plain text. Menus, a toolbar and a
floating tool palette insert HTML tags at the caret or wrap them around
the selection, and small dialogs compose tags with their attributes.
Pages are read and written in Shift_JIS, EUC-JP, ISO-2022-JP or UTF-8.")
set(CPACK_PACKAGE_HOMEPAGE_URL "${POMURO_HOME_PAGE_URL}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends: from the shared libraries the program links (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The button pictures are SVG: Qt loads them through the SVG icon and image
# plugins of libqt6svg6, which the program does not link directly.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6 (>= 6.4)")
# Japanese captions in Qt's own dialogs, a Japanese font, and the opener of the
# browser and the help.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "qt6-translations-l10n, fonts-noto-cjk | fonts-japanese-gothic, xdg-utils")
include(CPack)
