# Install layout. The game reads its data files from the directory of its
# own executable and writes its saved game there, so everything goes into
# one directory that the user can write to:
#
#   PREFIX/share/ninegrid/   ninegrid, ninegrid-sim, ninegrid.lev,
#                            ninegrid.dat, easy/medium/hard/expert.lev
#   PREFIX/bin/ninegrid      -> ../share/ninegrid/ninegrid (and ninegrid-sim)
#   PREFIX/share/applications/ninegrid.desktop
#   PREFIX/share/icons/hicolor/64x64/apps/ninegrid.png
#
# The program directory is found through /proc/self/exe, which resolves the
# link, so the game started as PREFIX/bin/ninegrid still finds its data.
# A per-user install: cmake --install build --prefix ~/.local
set(NINEGRID_HOME share/ninegrid)

foreach(program ninegrid ninegrid-sim)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${NINEGRID_HOME})
  endif()
endforeach()

# The data files are built by their tools; whichever exist are installed.
foreach(name ninegrid.lev ninegrid.dat easy.lev medium.lev hard.lev expert.lev)
  install(FILES ${CMAKE_BINARY_DIR}/${name} DESTINATION ${NINEGRID_HOME} OPTIONAL)
endforeach()
# The exit banner points the player to readme.txt beside the game.
install(FILES ${CMAKE_BINARY_DIR}/readme.txt ${PROJECT_SOURCE_DIR}/LICENSE
  DESTINATION ${NINEGRID_HOME})

if(TARGET ninegrid)
  install(FILES ${CMAKE_BINARY_DIR}/ninegrid.png DESTINATION share/icons/hicolor/64x64/apps)
endif()

# Links in bin/ and the desktop entry, which names the installed paths.
install(CODE [[
  set(ninegrid_root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
  file(MAKE_DIRECTORY "${ninegrid_root}/bin")
  foreach(program ninegrid ninegrid-sim)
    if(EXISTS "${ninegrid_root}/share/ninegrid/${program}")
      message(STATUS "Installing: ${ninegrid_root}/bin/${program} -> ../share/ninegrid/${program}")
      file(CREATE_LINK "../share/ninegrid/${program}" "${ninegrid_root}/bin/${program}" SYMBOLIC)
    endif()
  endforeach()
  if(EXISTS "${ninegrid_root}/share/ninegrid/ninegrid")
    set(entry "${ninegrid_root}/share/applications/ninegrid.desktop")
    message(STATUS "Installing: ${entry}")
    file(WRITE "${entry}" "[Desktop Entry]
Type=Application
Name=Ninegrid
Comment=Number-placement puzzle on a 9x9 grid
Exec=${CMAKE_INSTALL_PREFIX}/bin/ninegrid
Icon=${CMAKE_INSTALL_PREFIX}/share/icons/hicolor/64x64/apps/ninegrid.png
Terminal=false
Categories=Game;LogicGame;
")
  endif()
]])
