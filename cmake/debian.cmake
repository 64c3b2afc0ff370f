# The configuration of the Debian package, for cmake -C (scripts/package,
# scripts/test): a release build installed under /usr with Debian's layout
# for games, the game in /usr/games and its data in /usr/share/games.
set(CMAKE_BUILD_TYPE Release CACHE STRING "Build type")
set(CMAKE_INSTALL_PREFIX /usr CACHE PATH "Install prefix")
set(NINEGRID_GAME_BINDIR games CACHE STRING "Where the game's executables go")
set(NINEGRID_DATA_DIR share/games/ninegrid CACHE STRING "Where the game's data go")
set(NINEGRID_DEBIAN_PACKAGE ON CACHE BOOL "Configured for the Debian package")
