# The Debian package of the world board, lapo-board, made from the same build as the game's:
# its files are the install component "board", which the game's package leaves out, packed by a
# CPack configuration of its own, CPackBoardConfig.cmake (scripts/package.sh runs both).

if(NOT LAPO_DEBIAN_PACKAGE OR NOT LAPO_HAVE_BOARD)
  return()
endif()

set(LAPO_BOARD_PACKAGING "${CMAKE_SOURCE_DIR}/packaging/board")
set(LAPO_BOARD_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/lapo-board)

# Every rule here is EXCLUDE_FROM_ALL: the game's package, which installs everything else, and a
# plain `cmake --install` leave them out; `--component board` takes them.
install(TARGETS lapo-board RUNTIME DESTINATION bin COMPONENT board EXCLUDE_FROM_ALL)
# Stripped as the game is (cmake/package.cmake).
install(CODE "execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment
  --remove-section=.note --strip-unneeded
  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/$<TARGET_FILE_NAME:lapo-board>\"
  COMMAND_ERROR_IS_FATAL ANY)"
        COMPONENT board EXCLUDE_FROM_ALL)
install(FILES "${LAPO_BOARD_PACKAGING}/lapo-board.service" DESTINATION /lib/systemd/system
        COMPONENT board EXCLUDE_FROM_ALL)
install(FILES "${LAPO_BOARD_PACKAGING}/default" DESTINATION /etc/default RENAME lapo-board
        COMPONENT board EXCLUDE_FROM_ALL)

lapo_gzip_file("${CMAKE_SOURCE_DIR}/docs/lapo-board.1" "${LAPO_DOC_DIR}/lapo-board.1.gz")
add_custom_target(lapo_board_manual ALL DEPENDS "${LAPO_DOC_DIR}/lapo-board.1.gz")
install(FILES "${LAPO_DOC_DIR}/lapo-board.1.gz" DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
        COMPONENT board EXCLUDE_FROM_ALL)

configure_file("${LAPO_BOARD_PACKAGING}/copyright.in" "${LAPO_DOC_DIR}/lapo-board.copyright"
               @ONLY)
lapo_gzip_file("${LAPO_BOARD_PACKAGING}/changelog" "${LAPO_DOC_DIR}/lapo-board.changelog.gz")
add_custom_target(lapo_board_changelog ALL DEPENDS "${LAPO_DOC_DIR}/lapo-board.changelog.gz")
install(FILES "${LAPO_DOC_DIR}/lapo-board.copyright" DESTINATION ${LAPO_BOARD_DOC_DIR}
        RENAME copyright COMPONENT board EXCLUDE_FROM_ALL)
install(FILES "${LAPO_DOC_DIR}/lapo-board.changelog.gz" DESTINATION ${LAPO_BOARD_DOC_DIR}
        RENAME changelog.gz COMPONENT board EXCLUDE_FROM_ALL)
install(FILES "${LAPO_BOARD_PACKAGING}/README.Debian" DESTINATION ${LAPO_BOARD_DOC_DIR}
        COMPONENT board EXCLUDE_FROM_ALL)
install(FILES "${LAPO_BOARD_PACKAGING}/lintian-overrides"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME lapo-board
        COMPONENT board EXCLUDE_FROM_ALL)

# Everything the board's package takes from the build (the build makes no more than it asks).
add_custom_target(lapo_board_installed_files)
add_dependencies(lapo_board_installed_files lapo-board lapo_board_manual lapo_board_changelog)

# The board's CPack configuration, beside the game's CPackConfig.cmake: the game's settings,
# read first, but for what names the package, says what it is and installs it.
configure_file("${LAPO_BOARD_PACKAGING}/cpack_config.cmake.in"
               "${CMAKE_BINARY_DIR}/CPackBoardConfig.cmake" @ONLY)
