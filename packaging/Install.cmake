# cmake --install: the game and its event editor, the assets (not the test-only ones), the menu
# entry, AppStream metainfo, icons and a man page made from --help. Included by the top level.
set(HALVIK_ID io.halvik.Halvik)
set(HALVIK_GAMES_DIR games)                  # PREFIX/games/halvik, as Debian installs games
set(HALVIK_ASSETS_DIR share/games/halvik)    # where the game looks from PREFIX/games

install(TARGETS halvik RUNTIME DESTINATION ${HALVIK_GAMES_DIR})
if(TARGET halvik-event-editor)
  install(TARGETS halvik-event-editor RUNTIME DESTINATION ${HALVIK_GAMES_DIR})
endif()
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${HALVIK_ASSETS_DIR}
        PATTERN "test" EXCLUDE PATTERN "story" EXCLUDE)

configure_file(${CMAKE_CURRENT_LIST_DIR}/halvik.metainfo.xml.in ${CMAKE_BINARY_DIR}/packaging/${HALVIK_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${HALVIK_ID}.metainfo.xml DESTINATION share/metainfo)
foreach(size 16 32 48 64 128 256)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/icons/halvik-${size}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME ${HALVIK_ID}.png)
endforeach()

# The menu entry names the installed game by its full path, known only at install time
# (cmake --install --prefix P, or /usr when packaged).
install(CODE "
  set(HALVIK_EXEC \"\${CMAKE_INSTALL_PREFIX}/${HALVIK_GAMES_DIR}/halvik\")
  set(HALVIK_ID ${HALVIK_ID})
  configure_file(${CMAKE_CURRENT_LIST_DIR}/halvik.desktop.in ${CMAKE_BINARY_DIR}/packaging/${HALVIK_ID}.desktop @ONLY)
  file(INSTALL ${CMAKE_BINARY_DIR}/packaging/${HALVIK_ID}.desktop DESTINATION \"\${CMAKE_INSTALL_PREFIX}/share/applications\")
")

find_program(HELP2MAN help2man)
if(HELP2MAN)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/halvik.6.gz
    COMMAND ${HELP2MAN} --no-info --section=6 --name=${HALVIK_SUMMARY} --output=${CMAKE_BINARY_DIR}/packaging/halvik.6 $<TARGET_FILE:halvik>
    COMMAND gzip -9nf ${CMAKE_BINARY_DIR}/packaging/halvik.6
    DEPENDS halvik VERBATIM)
  add_custom_target(halvik-manpage ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/halvik.6.gz)
  install(FILES ${CMAKE_BINARY_DIR}/packaging/halvik.6.gz DESTINATION share/man/man6)
else()
  message(WARNING "help2man not found: no man page (scripts/setup installs it)")
endif()

# scripts/package: a .deb whose library dependencies dpkg-shlibdeps works out.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME halvik)
set(CPACK_PACKAGE_VENDOR "The Halvik team")
set(CPACK_PACKAGE_CONTACT "The Halvik team <team@halvik.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${HALVIK_SUMMARY})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_STRIP_FILES ON)
include(CPack)
