# SPDX-License-Identifier: MIT
# The Debian package, made by CPack from the install layout (cmake/Install.cmake):
#
#   cd BUILD && cpack -G DEB        ->  BUILD/twinstack_<version>_<arch>.deb
#
# scripts/package builds a release for it and checks the result. The package installs under
# /usr: the game as /usr/games/twinstack, its content in /usr/share/twinstack. Its library
# dependencies come from dpkg-shlibdeps (the SDL2 libraries, the C and C++ run times); links
# open through xdg-open, which is recommended.

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "twinstack")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "The Twinstack authors")
set(CPACK_PACKAGE_CONTACT "The Twinstack authors <support@twinstack.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Mahjong solitaire of stacked tile pairs")
# The summary above is the first line; CPack indents these lines and marks the empty one.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Clear a board of stacked tiles by picking pairs of free, matching tiles. A
tile is free when no tile lies on it and it is open on its left or its right
side. Every board is dealt so that it can be cleared.

Ten chapters of levels, a classic collection and a daily challenge for every
day; hints, undo and reshuffle; six tilesets, nine backgrounds and seven
languages.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
# twinstack_<version>_<architecture>.deb
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PROJECT_HOMEPAGE_URL}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_COMPRESSION_TYPE "xz")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Only what the install rules lay out; the build tree's own files stay out.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};ALL;/")
include(CPack)
