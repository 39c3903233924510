# The browser build, configured with emcmake into build-web/ (see scripts/web.sh). The tables the
# native build generates (the font, CP932) are compiled from LAPO_GENERATED_DIR; libpng has no
# browser build here, so dumps made under Node leave the PNG out. Two programs come of the same
# libraries: lapo.js, the headless runner for Node with Node's own file system, and page/lapo.js
# with page/index.html, the game on a web page.
set(LAPO_GENERATED_DIR "" CACHE PATH "The native build's generated/ folder")
foreach(table font_table.cpp cp932_table.cpp page_facts.js)
  if(NOT EXISTS "${LAPO_GENERATED_DIR}/${table}")
    message(FATAL_ERROR "${table} not found in LAPO_GENERATED_DIR: build the native "
                        "target lapo_tables first (scripts/web.sh does)")
  endif()
endforeach()

# One set of code flags for every object: C++ exceptions are used all through the game.
add_compile_options(-fexceptions)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1 -sTOTAL_STACK=1048576)

# Every layer but the window's, and the programs of the browser build (cmake/programs.cmake).
lapo_add_layers(sdl "${LAPO_GENERATED_DIR}/font_table.cpp" "${LAPO_GENERATED_DIR}/cp932_table.cpp")
target_include_directories(lapo_machine SYSTEM PRIVATE "${LAPO_FMT_INCLUDE}")
target_compile_definitions(lapo_machine PRIVATE FMT_HEADER_ONLY)
target_compile_definitions(lapo_headless PRIVATE LAPO_NO_PNG)
include(cmake/web_giflib.cmake)
include(cmake/programs.cmake)

# The page: page/index.html, page/lapo.js and page/lapo.wasm. Asyncify lets the game's loop
# hand the thread back to the browser at every display frame.
set(LAPO_PAGE_DIR "${CMAKE_BINARY_DIR}/page")
set_target_properties(lapo_page PROPERTIES OUTPUT_NAME lapo RUNTIME_OUTPUT_DIRECTORY "${LAPO_PAGE_DIR}")
# The world board the page's "World" panel asks: the page's own origin, or the one the build
# names, written beside the facts for the page's script and into its Content-Security-Policy.
set(LAPO_BOARD_URL "" CACHE STRING
    "The world board the page asks (https://host[:port]); empty: the page's own origin")
set(board_origin_form "^https?://[A-Za-z0-9.-]+(:[0-9]+)?/?$")
if(NOT LAPO_BOARD_URL STREQUAL "" AND NOT LAPO_BOARD_URL MATCHES "${board_origin_form}")
  message(FATAL_ERROR "LAPO_BOARD_URL is an origin such as https://board.example:8090, not "
                      "\"${LAPO_BOARD_URL}\"")
endif()
string(REGEX REPLACE "/$" "" board_origin "${LAPO_BOARD_URL}")
set(LAPO_BOARD_FACTS "${CMAKE_BINARY_DIR}/generated/board_facts.js")
string(CONCAT board_facts
       "// Made by the build (cmake/web.cmake): the world board the page asks, \"\" for its "
       "own origin.\nlapoFacts.boardUrl = \"${board_origin}\";\n")
file(GENERATE OUTPUT "${LAPO_BOARD_FACTS}" CONTENT "${board_facts}")
set(page_html_source "${PROJECT_SOURCE_DIR}/src/web/page/index.html")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${page_html_source}")
file(READ "${page_html_source}" page_html)
if(NOT board_origin STREQUAL "")
  string(FIND "${page_html}" "connect-src 'self'" policy_at)
  if(policy_at LESS 0)
    message(FATAL_ERROR "index.html's policy has no connect-src 'self' to add the board to")
  endif()
  string(REPLACE "connect-src 'self'" "connect-src 'self' ${board_origin}" page_html "${page_html}")
endif()
set(LAPO_PAGE_HTML "${CMAKE_BINARY_DIR}/generated/index.html")
file(GENERATE OUTPUT "${LAPO_PAGE_HTML}" CONTENT "${page_html}")

# The page's scripts that run inside the module, in this order: the facts it shares with the
# hosts (written by the native build) and the board it asks, the check that the module is the
# program's own, its key names, where its screen goes, the records' store and how long it
# keeps them, the one game a browser runs, the page's side of the game, the Keys panel, the
# gamepads.
set(LAPO_PAGE_SCRIPTS "${LAPO_GENERATED_DIR}/page_facts.js" "${LAPO_BOARD_FACTS}")
foreach(script module_check.js keys.js screen_fit.js records_store.js records_kept.js one_game.js
               page.js keys_panel.js gamepad.js)
  list(APPEND LAPO_PAGE_SCRIPTS "${PROJECT_SOURCE_DIR}/src/web/page/${script}")
endforeach()
list(TRANSFORM LAPO_PAGE_SCRIPTS PREPEND "--pre-js=" OUTPUT_VARIABLE page_pre_js)
target_link_options(lapo_page PRIVATE -sENVIRONMENT=web -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=262144
                    -sFORCE_FILESYSTEM=1 ${page_pre_js}
                    # What the page's ghost and keys panels and its upload call, and the memory
                    # of what they pass.
                    "-sEXPORTED_FUNCTIONS=_main,_malloc,_free,_lapo_ghost_json,_lapo_ghost_link,_lapo_ghost_clip,_lapo_bind_keys,_lapo_check_records,_lapo_help_text")
# index.html (with the board in its policy) is copied beside the module when it is linked, so a
# change of the page relinks too.
set_property(TARGET lapo_page APPEND PROPERTY LINK_DEPENDS "${LAPO_PAGE_SCRIPTS}"
             "${LAPO_PAGE_HTML}")
add_custom_command(TARGET lapo_page POST_BUILD
  COMMAND "${CMAKE_COMMAND}" -E copy "${LAPO_PAGE_HTML}" "${LAPO_PAGE_DIR}/index.html"
  VERBATIM)
# The page's licence note, licence.html: the game's licence, then the notice of the fonts its
# glyphs come from, as UTF-8 text whatever the server says of it.
set(licence_parts "${PROJECT_SOURCE_DIR}/LICENSE" "${PROJECT_SOURCE_DIR}/packaging/font-notice.txt")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${licence_parts})
set(licence_text "")
foreach(part IN LISTS licence_parts)
  file(READ "${part}" text)
  string(APPEND licence_text "${text}\n")
endforeach()
string(REPLACE "&" "&amp;" licence_text "${licence_text}")
string(REPLACE "<" "&lt;" licence_text "${licence_text}")
string(REPLACE ">" "&gt;" licence_text "${licence_text}")
# It carries the page's Content-Security-Policy, as index.html does.
string(REGEX MATCH "<meta http-equiv=\"Content-Security-Policy\"[^>]*>" page_policy "${page_html}")
if(page_policy STREQUAL "")
  message(FATAL_ERROR "index.html has no Content-Security-Policy for licence.html to carry")
endif()
file(WRITE "${LAPO_PAGE_DIR}/licence.html"
     "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n${page_policy}\n"
     "<title>LAPO: licence</title>\n</head>\n<body>\n<pre>\n${licence_text}</pre>\n</body>\n"
     "</html>\n")
include(cmake/web_offline.cmake)
