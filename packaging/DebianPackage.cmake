# The Debian package of the installed form (scripts/package runs CPack with
# it). Only what `cmake --install` lays out goes in, plus the two files every
# Debian package carries: its copyright and its changelog.

set(QV_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/quorvane)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright DESTINATION ${QV_DOC_DIR})
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/changelog.Debian.gz
                   COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/packaging/changelog.Debian
                           ${CMAKE_BINARY_DIR}/changelog.Debian
                   COMMAND ${QV_GZIP} -9 -n -f ${CMAKE_BINARY_DIR}/changelog.Debian
                   DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog.Debian VERBATIM)
add_custom_target(quorvane_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/changelog.Debian.gz)
add_dependencies(quorvane quorvane_changelog)
install(FILES ${CMAKE_BINARY_DIR}/changelog.Debian.gz DESTINATION ${QV_DOC_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Quorvane Developers")
set(CPACK_PACKAGE_CONTACT "The Quorvane Developers <developers@quorvane.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "investment tracker: price charts, screening and portfolios")
set(CPACK_PACKAGE_INSTALL_DIRECTORY /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://quorvane.org/")
# The libraries the program links come from the binary (dpkg-shlibdeps).
# Qt loads its window-system plugin at run time, out of the linker's sight,
# so that one package is named here; the fonts stand in for the faces the
# windows ask for by name. xdg-utils (the default note viewer, xdg-open) is
# only suggested: its recommendations reach as far as a terminal emulator,
# and every desktop has it anyway.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xdg-utils")
set(CPACK_PACKAGE_DESCRIPTION
    "The Quorvane is a desktop program for a private investor who follows a set
of securities and keeps one or more portfolios. It keeps daily price
histories, draws price charts with moving averages, deviation bands and
volume, screens the followed securities with functions written in a small
expression language, and keeps portfolios with their transactions,
dividends, commissions and yearly profit and loss.

Prices are typed in, imported from delimited or fixed-width text files, or
converted from daily quote files. Reports are previewed page by page and
printed. Everything is stored in plain files of fixed-size records in a
workspace folder, by default ~/.local/share/quorvane.")
include(CPack)
