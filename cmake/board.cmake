# The world board (src/board and its program, lapo-board): a server of its own over the game's
# check, on cpp-httplib, SQLite 3 and libpqxx from Debian. Built natively only; without its
# libraries the build leaves the board out and says so.
pkg_check_modules(LAPO_BOARD_DEPS QUIET IMPORTED_TARGET cpp-httplib sqlite3 libpqxx libcrypto zlib)
if(NOT LAPO_BOARD_DEPS_FOUND)
  message(STATUS "cpp-httplib, SQLite, libpqxx or OpenSSL not found: lapo-board is left out "
                 "(scripts/setup.sh installs them)")
  set(LAPO_HAVE_BOARD OFF)
  return()
endif()
set(LAPO_HAVE_BOARD ON)

file(GLOB LAPO_BOARD_SOURCES CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/src/board/*.cpp")
add_library(lapo_board STATIC ${LAPO_BOARD_SOURCES})
target_include_directories(lapo_board PUBLIC "${PROJECT_SOURCE_DIR}/src")
target_compile_options(lapo_board PRIVATE ${LAPO_WARNINGS})
target_link_libraries(lapo_board PUBLIC lapo_app PkgConfig::LAPO_BOARD_DEPS)

add_executable(lapo-board "${PROJECT_SOURCE_DIR}/src/programs/board_main.cpp")
lapo_program_target(lapo-board)
target_compile_definitions(lapo-board PRIVATE LAPO_VERSION="${PROJECT_VERSION}")
target_link_libraries(lapo-board PRIVATE lapo_board)
