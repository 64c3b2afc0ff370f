# The Debian package (scripts/package): cpack -G DEB packs the install of
# cmake/install.cmake, configured by cmake/debian.cmake for Debian's
# layout of games under /usr, with the dependencies found by
# dpkg-shlibdeps, and adds what Debian wants of every package: the
# copyright file and a changelog in /usr/share/doc/ninegrid/.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ninegrid)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Ninegrid developers")
set(CPACK_PACKAGE_CONTACT "The Ninegrid developers <ninegrid@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PROJECT_HOMEPAGE_URL})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The extended description (cpack puts the summary above it and indents
# it as a control file wants).
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Fill the 9x9 grid so that every row, every column and every 3x3 box
holds each of the digits 1 to 9 exactly once. Ninegrid is written as an
MS-DOS game in 320x200 graphics, in 256 or 4 colours, and runs in a window
on a small emulated PC. It comes with thousands of puzzles of four levels
of difficulty, and keeps one saved game for each player.

The tools ninegrid-lev and ninegrid-dat make puzzle libraries and the
game's pictures.")

# The release date as a changelog writes it: "Sun, 13 Dec 2026 00:00:00
# +0000", the weekday by Zeller's congruence.
string(REGEX MATCH "^([0-9]+)-([0-9]+)-([0-9]+)$" date_ok ${NINEGRID_RELEASE_DATE})
if(NOT date_ok)
  message(FATAL_ERROR "NINEGRID_RELEASE_DATE must be YYYY-MM-DD")
endif()
math(EXPR year "${CMAKE_MATCH_1}")
math(EXPR month "${CMAKE_MATCH_2}")
math(EXPR day "${CMAKE_MATCH_3}")
set(zeller_year ${year})
set(zeller_month ${month})
if(month LESS 3)
  math(EXPR zeller_year "${year} - 1")
  math(EXPR zeller_month "${month} + 12")
endif()
math(EXPR weekday "(${day} + (13 * (${zeller_month} + 1)) / 5 + ${zeller_year} + ${zeller_year} / 4 - ${zeller_year} / 100 + ${zeller_year} / 400) % 7")
set(weekdays Sat Sun Mon Tue Wed Thu Fri)
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
math(EXPR month_index "${month} - 1")
list(GET weekdays ${weekday} weekday_name)
list(GET months ${month_index} month_name)
set(NINEGRID_RELEASE_DATE_RFC2822
  "${weekday_name}, ${day} ${month_name} ${year} 00:00:00 +0000")

# The Debian documents, made at configure time and put only into the
# package by a script that cpack runs on its staged install.
set(debian_docs ${CMAKE_BINARY_DIR}/generated/debian)
configure_file(${PROJECT_SOURCE_DIR}/data/linux/copyright.in ${debian_docs}/copyright @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/data/linux/changelog.in ${debian_docs}/changelog @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/cmake/debian_docs.cmake.in
  ${debian_docs}/debian_docs.cmake @ONLY)
set(CPACK_PRE_BUILD_SCRIPTS ${debian_docs}/debian_docs.cmake)

include(CPack)
