# What `cmake --install` puts where: the program, its desktop entry, its icon (drawn at build
# time), its AppStream entry, its manual page and its copyright file. Also brings in the window's
# end-to-end tests and pacing measurement, which need the program and the window library built
# above.
add_subdirectory(tools/icon_gen)

# The desktop entry and the AppStream entry are named after the game's id (LAPO_APP_ID, set
# with the programs), as the software centres look them up by it.
set(LAPO_METAINFO "${CMAKE_SOURCE_DIR}/data/${LAPO_APP_ID}.metainfo.xml")

# The project's home and contact: the home stands once, in the AppStream entry.
file(READ "${LAPO_METAINFO}" metainfo)
if(NOT metainfo MATCHES "<url type=\"homepage\">([^<]+)</url>")
  message(FATAL_ERROR "${LAPO_METAINFO} has no homepage url")
endif()
set(LAPO_HOMEPAGE "${CMAKE_MATCH_1}")
set(LAPO_CONTACT "The LAPO developers <lapogame@users.noreply.github.com>"
    CACHE STRING "Who answers for the game: name <address>")

install(FILES data/${LAPO_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES "${LAPO_METAINFO}" DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size IN LISTS LAPO_ICON_SIZES)
  install(FILES "${CMAKE_BINARY_DIR}/icons/${size}x${size}/apps/lapo.png"
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# Manual pages and changelogs are installed compressed, without a name or time stamp in the
# gzip header, so that two builds of one tree give the same bytes.
find_program(LAPO_GZIP gzip REQUIRED)
set(LAPO_DOC_DIR "${CMAKE_BINARY_DIR}/doc")
function(lapo_gzip_file source output)
  get_filename_component(name "${output}" NAME_WLE)
  add_custom_command(
    OUTPUT "${output}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${LAPO_DOC_DIR}"
    COMMAND "${CMAKE_COMMAND}" -E copy "${source}" "${LAPO_DOC_DIR}/${name}"
    COMMAND "${LAPO_GZIP}" -9nf "${LAPO_DOC_DIR}/${name}"
    DEPENDS "${source}"
    COMMENT "Compressing ${name}"
    VERBATIM)
endfunction()

lapo_gzip_file("${CMAKE_SOURCE_DIR}/docs/lapo.6" "${LAPO_DOC_DIR}/lapo.6.gz")
add_custom_target(lapo_manual ALL DEPENDS "${LAPO_DOC_DIR}/lapo.6.gz")
install(FILES "${LAPO_DOC_DIR}/lapo.6.gz" DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

configure_file(packaging/debian/copyright.in "${LAPO_DOC_DIR}/copyright" @ONLY)
install(FILES "${LAPO_DOC_DIR}/copyright" DESTINATION ${CMAKE_INSTALL_DOCDIR})

if(LAPO_BENCH)
  add_subdirectory(bench/pacing)
endif()
