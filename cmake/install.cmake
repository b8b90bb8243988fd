# What `cmake --install` puts under the prefix, in the freedesktop layout:
#   bin/tenstack, share/tenstack/ (levels, theme), share/applications, share/icons/hicolor,
#   share/metainfo, share/man/man6
# and what `cpack -G DEB` packages, in Debian's layout for games (the "debian" component, left out of a
# plain install): games/tenstack, share/games/tenstack, the man page compressed, and share/doc/tenstack.
# The program finds its content from either layout (src/core/content_location).
include(GNUInstallDirs)
include(${CMAKE_CURRENT_LIST_DIR}/icons.cmake)

set(TENSTACK_APP_ID org.tenstack.Tenstack)
set(TENSTACK_DATA_SOURCE ${CMAKE_SOURCE_DIR}/data)
set(TENSTACK_MADE ${CMAKE_BINARY_DIR}/install-files)

# The icon's PNG sizes, as the hicolor theme lays them out.
set(TENSTACK_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(icon_files "")
if(TENSTACK_RSVG_CONVERT)
  foreach(size ${TENSTACK_ICON_SIZES})
    set(png ${TENSTACK_MADE}/icons/${size}x${size}/apps/${TENSTACK_APP_ID}.png)
    tenstack_render_icon(${TENSTACK_DATA_SOURCE}/icons/${TENSTACK_APP_ID}.svg ${size} ${png})
    list(APPEND icon_files ${png})
  endforeach()
else()
  message(WARNING "tenstack: no rsvg-convert (librsvg2-bin): only the scalable icon is installed")
endif()

# The man page, made from the program's own --help and --version.
find_program(TENSTACK_HELP2MAN help2man)
set(man_files "")
if(TENSTACK_HELP2MAN)
  set(man_page ${TENSTACK_MADE}/tenstack.6)
  add_custom_command(OUTPUT ${man_page} ${man_page}.gz
                     COMMAND ${TENSTACK_HELP2MAN} --no-info --section=6 --source=Tenstack
                             "--name=throw stacks of coloured disks and gather groups of ten"
                             --include=${TENSTACK_DATA_SOURCE}/tenstack.h2m
                             --output=${man_page} $<TARGET_FILE:tenstack>
                     COMMAND gzip -9 -n -k -f ${man_page}
                     DEPENDS tenstack ${TENSTACK_DATA_SOURCE}/tenstack.h2m VERBATIM)
  set(man_files ${man_page} ${man_page}.gz)
else()
  message(WARNING "tenstack: no help2man: the man page is not installed")
endif()

configure_file(${TENSTACK_DATA_SOURCE}/${TENSTACK_APP_ID}.metainfo.xml.in
               ${TENSTACK_MADE}/${TENSTACK_APP_ID}.metainfo.xml @ONLY)
# debian/ (the Debian source package) holds the changelog and the copyright; the version it names is the
# project's.
set(TENSTACK_DEBIAN_SOURCE ${CMAKE_SOURCE_DIR}/debian)
file(STRINGS ${TENSTACK_DEBIAN_SOURCE}/changelog changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^tenstack \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "tenstack: debian/changelog's first entry (${changelog_head}) is not version ${PROJECT_VERSION}")
endif()
set(changelog ${TENSTACK_MADE}/changelog.gz)
add_custom_command(OUTPUT ${changelog}
                   COMMAND gzip -9 -n -c ${TENSTACK_DEBIAN_SOURCE}/changelog > ${changelog}
                   DEPENDS ${TENSTACK_DEBIAN_SOURCE}/changelog)
# Debian's package carries no copy of the bundled font: a link to fonts-dejavu-core's file stands in its
# place (/usr/share/fonts from /usr/share/games/tenstack/fonts).
file(MAKE_DIRECTORY ${TENSTACK_MADE}/font-link)
file(CREATE_LINK ../../../fonts/truetype/dejavu/DejaVuSans-Bold.ttf ${TENSTACK_MADE}/font-link/DejaVuSans-Bold.ttf SYMBOLIC)
add_custom_target(tenstack_install_files ALL DEPENDS ${icon_files} ${man_files} ${changelog})

# tenstack_install_layout(<component> <program folder> <content folder> [EXCLUDE_FROM_ALL])
function(tenstack_install_layout component bindir datadir)
  set(rule COMPONENT ${component} ${ARGN})
  install(TARGETS tenstack RUNTIME DESTINATION ${bindir} ${rule})
  if(component STREQUAL "debian")
    install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION ${datadir} ${rule} PATTERN fonts EXCLUDE)
    install(FILES ${TENSTACK_MADE}/font-link/DejaVuSans-Bold.ttf DESTINATION ${datadir}/fonts ${rule})
  else()
    install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION ${datadir} ${rule})
  endif()
  install(FILES ${TENSTACK_DATA_SOURCE}/${TENSTACK_APP_ID}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications ${rule})
  install(FILES ${TENSTACK_MADE}/${TENSTACK_APP_ID}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo ${rule})
  install(FILES ${TENSTACK_DATA_SOURCE}/icons/${TENSTACK_APP_ID}.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps ${rule})
  if(TENSTACK_RSVG_CONVERT)
    install(DIRECTORY ${TENSTACK_MADE}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor ${rule})
  endif()
endfunction()

tenstack_install_layout(desktop ${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_DATADIR}/tenstack)
if(TENSTACK_HELP2MAN)
  install(FILES ${TENSTACK_MADE}/tenstack.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT desktop)
endif()

tenstack_install_layout(debian games ${CMAKE_INSTALL_DATADIR}/games/tenstack EXCLUDE_FROM_ALL)
if(TENSTACK_HELP2MAN)
  install(FILES ${TENSTACK_MADE}/tenstack.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6
          COMPONENT debian EXCLUDE_FROM_ALL)
endif()
install(FILES ${TENSTACK_DEBIAN_SOURCE}/copyright ${changelog}
        DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT debian EXCLUDE_FROM_ALL)

# cpack -G DEB, the quick package (debian/ is the source package): one package of the "debian" component.
# Its Depends are those dpkg-shlibdeps finds for the linked libraries, and the font its link names.
set(CPACK_PACKAGE_NAME tenstack)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Tenstack developers")
set(CPACK_PACKAGE_CONTACT "The Tenstack developers <developers@tenstack.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "puzzle game of stacks of coloured disks")
set(CPACK_PACKAGE_DESCRIPTION "Tenstack is a single-player puzzle game for touch screens and the desktop.
You drag a pile of coloured disk stacks sideways and throw it into a lane of
the board. Stacks of the same colour merge, and every group of ten leaves the
board for its goal tile.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_COMPONENTS_ALL debian)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://tenstack.org/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
