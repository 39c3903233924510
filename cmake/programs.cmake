# The programs on top of the game (src/programs), each its own target. The command line that
# the native program and the browser build's Node program share (the options, the records'
# place, the headless runner) is one library; the window's runner and its remembered settings
# another, built only where there is SDL; the page's runner goes only into the page.
set(LAPO_PROGRAMS_DIR "${PROJECT_SOURCE_DIR}/src/programs")

function(lapo_program_target target)
  target_compile_options(${target} PRIVATE ${LAPO_WARNINGS})
  target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}/src")
endfunction()

add_library(lapo_command_line STATIC
  "${LAPO_PROGRAMS_DIR}/clip_runner.cpp"
  "${LAPO_PROGRAMS_DIR}/command_line.cpp"
  "${LAPO_PROGRAMS_DIR}/headless_runner.cpp"
  "${LAPO_PROGRAMS_DIR}/keys_file.cpp"
  "${LAPO_PROGRAMS_DIR}/options.cpp"
  "${LAPO_PROGRAMS_DIR}/records_place.cpp")
lapo_program_target(lapo_command_line)
target_compile_definitions(lapo_command_line PRIVATE LAPO_VERSION="${PROJECT_VERSION}")
target_link_libraries(lapo_command_line PUBLIC lapo_app lapo_platform)
set(LAPO_PROGRAM_LIBRARIES lapo_command_line)

if(EMSCRIPTEN)
  # The headless runner under Node: node lapo.js --headless --script ... The module is compiled
  # as it loads, from the file beside it: Node's own fetch cannot read a file, and the
  # asynchronous load would reach for it.
  add_executable(lapo "${LAPO_PROGRAMS_DIR}/node_main.cpp")
  lapo_program_target(lapo)
  target_link_libraries(lapo PRIVATE lapo_command_line)
  target_link_options(lapo PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
                      -sWASM_ASYNC_COMPILATION=0)

  # The game on a web page: the browser host and the records in the browser's store.
  add_executable(lapo_page "${LAPO_PROGRAMS_DIR}/page_main.cpp" "${LAPO_PROGRAMS_DIR}/page_runner.cpp"
                           "${LAPO_PROGRAMS_DIR}/page_ghosts.cpp"
                           "${LAPO_PROGRAMS_DIR}/page_keys.cpp"
                           "${LAPO_PROGRAMS_DIR}/page_records.cpp")
  lapo_program_target(lapo_page)
  target_link_libraries(lapo_page PRIVATE lapo_app lapo_web)
  return()
endif()

# The game's id, reverse DNS of its home: the desktop entry's name, and the window's class and
# app id, by which the desktop finds that entry for the window.
set(LAPO_APP_ID io.github.lapogame.lapo)

# The window's icon: the desktop icon's pixels, written as a source by the icon maker (the
# Windows build's comes from the native build).
if(WIN32)
  set(icon_maker "${LAPO_ICON_GEN}")
else()
  set(icon_maker lapo_icon_gen)
endif()
set(LAPO_WINDOW_ICON_SOURCE "${CMAKE_BINARY_DIR}/generated/window_icon.cpp")
add_custom_command(
  OUTPUT "${LAPO_WINDOW_ICON_SOURCE}"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/generated"
  COMMAND ${icon_maker} 64 "${LAPO_WINDOW_ICON_SOURCE}"
  DEPENDS ${icon_maker}
  COMMENT "Drawing the window's icon"
  VERBATIM)

add_library(lapo_window STATIC
  "${LAPO_PROGRAMS_DIR}/window_runner.cpp"
  "${LAPO_PROGRAMS_DIR}/window_settings_file.cpp"
  "${LAPO_WINDOW_ICON_SOURCE}")
lapo_program_target(lapo_window)
target_compile_definitions(lapo_window PRIVATE LAPO_APP_ID="${LAPO_APP_ID}")
target_link_libraries(lapo_window PUBLIC lapo_command_line lapo_sdl)
list(APPEND LAPO_PROGRAM_LIBRARIES lapo_window)

add_executable(lapo "${LAPO_PROGRAMS_DIR}/main.cpp")
lapo_program_target(lapo)
target_link_libraries(lapo PRIVATE lapo_window)
