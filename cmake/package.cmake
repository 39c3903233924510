# The Debian package of the game, made by CPack from the files cmake/install.cmake installs
# (scripts/package.sh does it all: a Release build in build-package/, the package in dist/).
# The checks of the package's texts that need no package are tests/package/.

# On for the Debian package only: it adds the files Debian's layout asks for. The package also
# puts the program in /usr/games, as Debian does for games, by configuring with
# -DCMAKE_INSTALL_BINDIR=games; a plain `cmake --install` keeps bin/.
option(LAPO_DEBIAN_PACKAGE "Install the Debian package's own files (changelog)"
       OFF)

if(LAPO_DEBIAN_PACKAGE)
  if(NOT CMAKE_INSTALL_BINDIR STREQUAL "games")
    message(FATAL_ERROR "The Debian package puts the game in /usr/games: configure it with "
                        "-DCMAKE_INSTALL_BINDIR=games (scripts/package.sh does)")
  endif()
  lapo_gzip_file("${CMAKE_SOURCE_DIR}/packaging/debian/changelog" "${LAPO_DOC_DIR}/changelog.gz")
  add_custom_target(lapo_changelog ALL DEPENDS "${LAPO_DOC_DIR}/changelog.gz")
  install(FILES "${LAPO_DOC_DIR}/changelog.gz" DESTINATION ${CMAKE_INSTALL_DOCDIR})
  # The program is stripped as Debian's own tools strip one (dh_strip): the symbols, and the
  # compilers' names in .comment and .note, which CPack's plain strip leaves.
  install(CODE "execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment
    --remove-section=.note --strip-unneeded
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:lapo>\"
    COMMAND_ERROR_IS_FATAL ANY)")
endif()

# Everything the installation takes from the build, for a build that makes only the package
# (configured with CMAKE_SKIP_INSTALL_ALL_DEPENDENCY, so that installing builds no tests).
add_custom_target(lapo_installed_files)
add_dependencies(lapo_installed_files lapo lapo_icons lapo_manual)
if(LAPO_DEBIAN_PACKAGE)
  add_dependencies(lapo_installed_files lapo_changelog)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lapo)
set(CPACK_PACKAGE_VENDOR "The LAPO developers")
set(CPACK_PACKAGE_CONTACT "${LAPO_CONTACT}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "top-down racing game: three timed laps round a course")
set(CPACK_PACKAGE_DESCRIPTION_FILE "${CMAKE_SOURCE_DIR}/packaging/debian/description")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Directories the installation makes on its way (usr/share/doc ...) get the usual modes, whatever
# the umask of the build.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # lapo_VERSION_ARCH.deb
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${LAPO_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${LAPO_HOMEPAGE}")
# The libraries the program links (SDL 2, libpng, giflib, zlib, the C++ run time), as dpkg-shlibdeps
# finds them. The glyphs are built into the program, so the font package is no dependency.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)

# The world board's package, from the same build (after the game's, which it leaves as it is).
include(cmake/board_package.cmake)
