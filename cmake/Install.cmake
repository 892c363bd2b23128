# Installation (GNUInstallDirs) and the Debian package (CPack, scripts/package.sh).
#   bin/cinderkeep, bin/cinderkeep-level
#   share/cinderkeep/content           levels and tables the game reads at run time
#   share/doc/cinderkeep               README and copyright
#   share/applications, share/metainfo, share/icons/hicolor/<n>x<n>/apps
set(CK_APP_ID org.cinderkeep.cinderkeep)

install(TARGETS cinderkeep RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET cinderkeep-level)
  install(TARGETS cinderkeep-level RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(DIRECTORY ${CK_CONTENT_DIR}/ DESTINATION ${CK_INSTALL_CONTENT_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/dist/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_SOURCE_DIR}/dist/${CK_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/dist/${CK_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 48 128 256)
  install(FILES ${CMAKE_SOURCE_DIR}/dist/icons/cinderkeep-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME cinderkeep.png)
endforeach()

set(CPACK_PACKAGE_NAME cinderkeep)
set(CPACK_PACKAGE_VENDOR "The Cinderkeep developers")
set(CPACK_PACKAGE_VERSION 0.1.0)
set(CPACK_PACKAGE_CONTACT "The Cinderkeep developers <cinderkeep@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "first-person dungeon maze game with a fireball-throwing wizard")
set(CPACK_PACKAGE_DESCRIPTION "A wizard walks dungeon levels of 90 by 90 tiles, takes gold, stars, potions and keys,
opens doors, rides teleporters and platforms, and fights the monsters with fireballs.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The shared libraries the programs link (SDL2, SDL2_mixer, libepoxy, SQLite, stb, the C++
# runtime) are found by dpkg-shlibdeps; the rest are loaded at run time: the UI font, and
# OpenGL with a Mesa driver that SDL and libepoxy open themselves.
find_program(CK_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(CK_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1, libegl1")
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0, libsdl2-mixer-2.0-0, libepoxy0, libsqlite3-0, libstb0, libstdc++6, libc6, fonts-dejavu-core, libgl1, libegl1")
endif()
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
include(CPack)
