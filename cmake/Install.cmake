# SPDX-License-Identifier: MIT
# What `cmake --install BUILD --prefix P` lays out (and the Debian package holds):
#
#   P/games/twinstack                                    the game (TS_INSTALL_BINDIR)
#   P/share/twinstack/                                   all of its content, the daily
#                                                        challenges and previews made at
#                                                        build time included
#   P/share/applications/<id>.desktop                    the menu entry
#   P/share/metainfo/<id>.metainfo.xml                   the software centre's description
#   P/share/icons/hicolor/<N>x<N>/apps/<id>.png          the icon, 16 to 512 pixels
#   P/share/man/man6/twinstack.6.gz                      the man page
#   P/share/doc/twinstack/                               licences, changes, readme
#
# The game finds its content as ../share/twinstack from its own folder, so the prefix can be
# anywhere and moved after installing.

set(TS_INSTALL_BINDIR "games" CACHE STRING
    "Folder of the installed game under the prefix (games, as Debian keeps games, or bin)")
set(TS_INSTALL_CONTENTDIR "${CMAKE_INSTALL_DATADIR}/twinstack")
# The program looks for its content at Platform::Resources::InstalledContent from its folder.
file(RELATIVE_PATH content_from_program "/prefix/${TS_INSTALL_BINDIR}"
     "/prefix/${TS_INSTALL_CONTENTDIR}")
if(NOT content_from_program STREQUAL "../share/twinstack")
  message(FATAL_ERROR "the game looks for its content at ../share/twinstack from its folder; "
                      "TS_INSTALL_BINDIR and CMAKE_INSTALL_DATADIR put it at "
                      "${content_from_program}")
endif()

install(TARGETS twinstack RUNTIME DESTINATION "${TS_INSTALL_BINDIR}")

install(DIRECTORY "${TS_SOURCE_CONTENT_DIR}/" DESTINATION "${TS_INSTALL_CONTENTDIR}")
# What the build made: the daily challenges and the level previews (not their stamp files).
install(DIRECTORY "${TS_GENERATED_CONTENT_DIR}/" DESTINATION "${TS_INSTALL_CONTENTDIR}"
        PATTERN ".made" EXCLUDE PATTERN ".previews-made" EXCLUDE)

# The index of every installed content file (Platform::Resources::IndexFileName): where the
# content is an app's packaged assets rather than folders, the game lists its folders from it.
string(CONFIGURE [[
  set(content "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/@TS_INSTALL_CONTENTDIR@")
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${content}" "${content}/*")
  list(REMOVE_ITEM files "content-index.txt")
  list(SORT files)
  list(JOIN files "
" lines)
  file(WRITE "${content}/content-index.txt" "${lines}
")
  message(STATUS "Indexing: ${content}/content-index.txt")
]] index_code @ONLY)
install(CODE "${index_code}")

set(desktop_file "${CMAKE_BINARY_DIR}/packaging/${TS_APPLICATION_ID}.desktop")
set(metainfo_file "${CMAKE_BINARY_DIR}/packaging/${TS_APPLICATION_ID}.metainfo.xml")
configure_file("${CMAKE_SOURCE_DIR}/packaging/twinstack.desktop.in" "${desktop_file}" @ONLY)
configure_file("${CMAKE_SOURCE_DIR}/packaging/twinstack.metainfo.xml.in" "${metainfo_file}" @ONLY)
install(FILES "${desktop_file}" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${metainfo_file}" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
foreach(size 16 22 24 32 48 64 128 256 512)
  install(FILES "${TS_SOURCE_CONTENT_DIR}/Icons/${size}.png"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps"
          RENAME "${TS_APPLICATION_ID}.png")
endforeach()

install(FILES "${CMAKE_BINARY_DIR}/man/twinstack.6.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
# Debian's changelog of the package (its format, compressed as Debian keeps it).
set(changelog "${CMAKE_BINARY_DIR}/packaging/changelog")
execute_process(COMMAND date -u -R -d "${TS_RELEASE_DATE} 12:00"
                OUTPUT_VARIABLE TS_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE)
configure_file("${CMAKE_SOURCE_DIR}/packaging/changelog.Debian.in" "${changelog}" @ONLY)
execute_process(COMMAND gzip -9nf "${changelog}")
install(FILES "${changelog}.gz" DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/doc/twinstack")

# The licences in the machine-readable form Debian uses (the MIT text of LICENSE and the
# third-party material of content/LICENSES.md), the changes and the readme.
install(FILES "${CMAKE_SOURCE_DIR}/packaging/copyright" "${CMAKE_SOURCE_DIR}/CHANGELOG.md"
              "${CMAKE_SOURCE_DIR}/README.md"
        DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/doc/twinstack")
# Why lintian's warnings about the package's fonts do not apply (see the file).
install(FILES "${CMAKE_SOURCE_DIR}/packaging/lintian-overrides"
        DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides" RENAME twinstack)
