# Install layout (GNUInstallDirs), every file named so that it is listed in
# install_manifest.txt:
#
#   NINEGRID_GAME_BINDIR/  ninegrid; ninegrid-sim only with NINEGRID_INSTALL_SIM
#   BINDIR/                ninegrid-lev, ninegrid-dat
#   NINEGRID_DATA_DIR/     the puzzle libraries and the picture data file,
#                          read-only: each player gets a game directory of
#                          their own (src/frontends/host/host_dir.h)
#   DATADIR/applications/  the desktop entry
#   DATADIR/metainfo/      the AppStream description
#   DATADIR/icons/hicolor/ the icon at every size of NINEGRID_ICON_SIZES
#   MANDIR/                ninegrid(6), ninegrid-lev(1), ninegrid-dat(1)
#   DOCDIR/                readme.txt (which the exit banner names), LICENSE

# The AppStream id, and where the screenshots of docs/screenshots are
# published on the home page.
set(NINEGRID_APP_ID org.example.ninegrid)
set(NINEGRID_SCREENSHOT_URL ${PROJECT_HOMEPAGE_URL}/screenshots)
set(NINEGRID_FULL_DATA_DIR ${CMAKE_INSTALL_PREFIX}/${NINEGRID_DATA_DIR})

# The desktop entry's actions, one a library of NINEGRID_LEVELS, each
# starting the game with the installed library's full path.
set(NINEGRID_DESKTOP_ACTION_IDS)
set(NINEGRID_DESKTOP_ACTIONS)
foreach(level ${NINEGRID_LEVELS})
  string(SUBSTRING ${level} 0 1 initial)
  string(SUBSTRING ${level} 1 -1 rest)
  string(TOUPPER ${initial} initial)
  string(APPEND NINEGRID_DESKTOP_ACTION_IDS "${level};")
  string(APPEND NINEGRID_DESKTOP_ACTIONS "\n[Desktop Action ${level}]\nName=${initial}${rest}\n"
    "Exec=ninegrid \"${NINEGRID_FULL_DATA_DIR}/${level}.lev\"\n")
endforeach()

set(generated ${CMAKE_BINARY_DIR}/generated/install)
configure_file(${PROJECT_SOURCE_DIR}/data/linux/ninegrid.desktop.in
  ${generated}/ninegrid.desktop @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/data/linux/ninegrid.metainfo.xml.in
  ${generated}/${NINEGRID_APP_ID}.metainfo.xml @ONLY)
foreach(page ninegrid.6 ninegrid-lev.1 ninegrid-dat.1)
  configure_file(${PROJECT_SOURCE_DIR}/docs/man/${page}.in ${generated}/${page} @ONLY)
endforeach()

install(TARGETS ninegrid RUNTIME DESTINATION ${NINEGRID_GAME_BINDIR})
install(TARGETS ninegrid-lev ninegrid-dat RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Without the option the runner can still be put beside the game on its
# own, as the install test does: cmake --install BUILD --component sim.
if(NINEGRID_INSTALL_SIM)
  install(TARGETS ninegrid-sim RUNTIME DESTINATION ${NINEGRID_GAME_BINDIR})
else()
  install(TARGETS ninegrid-sim RUNTIME DESTINATION ${NINEGRID_GAME_BINDIR}
    COMPONENT sim EXCLUDE_FROM_ALL)
endif()

# Made by the build (tools/lev, tools/dat); a missing one fails the install.
install(FILES ${NINEGRID_PUZZLE_FILES} ${NINEGRID_PICTURE_FILE}
  DESTINATION ${NINEGRID_DATA_DIR})

install(FILES ${generated}/ninegrid.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${generated}/${NINEGRID_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size ${NINEGRID_ICON_SIZES})
  install(FILES ${CMAKE_BINARY_DIR}/icons/${size}x${size}/ninegrid.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

install(FILES ${generated}/ninegrid.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${generated}/ninegrid-lev.1 ${generated}/ninegrid-dat.1
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_BINARY_DIR}/readme.txt ${PROJECT_SOURCE_DIR}/LICENSE
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
