# The layers of the program, bottom first: each folder of src/ is one layer and one library,
# lapo_<folder>, which links only the layers named after it. The include check
# (tools/check_layers) reads this same table, so an #include that runs up a layer fails the tests.
#
#   machine  the old machine as data, its one facade and the Host interface
#   platform the process's platform: start-up, the quit signal, the data folder, the console
#   hosts    what every host shares: the key table and bindings, typed input, pacing, the
#            picture's layout in a window, the square wave, JSON writing
#   overlays what a host draws over the picture: help, pause, notices, the typing line, keys
#   toolkit  the core of the hosts a player looks at, on the overlays: presenting, input
#   headless the hosts that need no toolkit: null, script and dumps, recording
#   sdl      the window host on the toolkit core: the only files that include SDL
#   web      the browser host on the toolkit core, beside sdl (built only by the browser build, as sdl
#            only by the native one): the only files that include emscripten's headers
#   game     what every screen shares
#   images   the pictures and the image bank
#   roster   the records file and the player screens
#   race     the courses, the race and its screens
#   app      the game flow on top: flow, intro, a game's run, the ghost show, dumps
#   board    the world board: its API and pages over one store interface (SQLite, PostgreSQL),
#            checking every ghost through app's check; built only natively (cmake/board.cmake)
#   programs the programs: the command line, the headless and window runners, the page's runner,
#            each program its own target (cmake/programs.cmake), not one library
set(LAPO_LAYERS machine platform hosts overlays toolkit headless sdl web game images roster race app
    board programs)
set(LAPO_LAYER_machine)
set(LAPO_LAYER_platform machine)
set(LAPO_LAYER_hosts machine)
set(LAPO_LAYER_overlays machine hosts)
set(LAPO_LAYER_toolkit machine platform hosts overlays)
set(LAPO_LAYER_headless machine hosts)
set(LAPO_LAYER_sdl machine platform hosts overlays toolkit)
set(LAPO_LAYER_web machine platform hosts overlays toolkit)
set(LAPO_LAYER_game machine)
set(LAPO_LAYER_images machine game)
set(LAPO_LAYER_roster machine game)
set(LAPO_LAYER_race machine game images roster)
set(LAPO_LAYER_app machine hosts headless game images roster race)
set(LAPO_LAYER_board machine hosts headless game images roster race app)
set(LAPO_LAYER_programs machine platform hosts overlays toolkit headless sdl web game images roster
    race app board)

# System headers that only one layer may include.
set(LAPO_ONLY_IN_sdl SDL)
set(LAPO_ONLY_IN_web emscripten)
set(LAPO_ONLY_IN_board httplib sqlite3 pqxx openssl)

# Builds the library of every layer below the programs but the board and `skip` (the host this build has no
# toolkit for), each from the sources of its folder, linking the layers below it that it uses;
# the machine's also takes the generated tables given after `skip`.
# A source named *_windows.cpp is the Windows build's twin of the one named without the suffix:
# a Windows build takes the twin in its place, every other build leaves the twin out.
function(lapo_platform_sources list_name)
  set(kept "")
  foreach(source IN LISTS ${list_name})
    string(REGEX REPLACE "\\.cpp$" "_windows.cpp" twin "${source}")
    if(source MATCHES "_windows\\.cpp$")
      if(WIN32)
        list(APPEND kept "${source}")
      endif()
    elseif(NOT (WIN32 AND EXISTS "${twin}"))
      list(APPEND kept "${source}")
    endif()
  endforeach()
  set(${list_name} "${kept}" PARENT_SCOPE)
endfunction()

function(lapo_add_layers skip)
  foreach(name IN LISTS LAPO_LAYERS)
    if(name STREQUAL skip OR name STREQUAL "programs" OR name STREQUAL "board")
      continue()
    endif()
    file(GLOB sources CONFIGURE_DEPENDS src/${name}/*.cpp)
    lapo_platform_sources(sources)
    if(name STREQUAL "machine")
      list(APPEND sources ${ARGN})
    endif()
    add_library(lapo_${name} STATIC ${sources})
    target_include_directories(lapo_${name} PUBLIC src)
    target_compile_options(lapo_${name} PRIVATE ${LAPO_WARNINGS})
    foreach(below IN LISTS LAPO_LAYER_${name})
      if(NOT below STREQUAL skip)
        target_link_libraries(lapo_${name} PUBLIC lapo_${below})
      endif()
    endforeach()
  endforeach()
  # The ghosts a game keeps carry the version that drove them.
  target_compile_definitions(lapo_roster PRIVATE LAPO_VERSION="${PROJECT_VERSION}")
endfunction()
