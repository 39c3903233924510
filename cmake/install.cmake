# What `cmake --install` puts where: the program, its desktop entry and its icon, drawn at
# build time. Also brings in the window's end-to-end tests and pacing measurement, which need
# the program and the window library built above.
add_subdirectory(tools/icon_gen)

install(FILES data/lapo.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size IN LISTS LAPO_ICON_SIZES)
  install(FILES "${CMAKE_BINARY_DIR}/icons/${size}x${size}/apps/lapo.png"
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

add_subdirectory(tests/e2e)
if(LAPO_BENCH)
  add_subdirectory(bench/pacing)
endif()
