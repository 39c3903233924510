# The character set's tables: CP932 both ways, taken from the C library's iconv when the program
# is built, so no host converts through a C library of its own. Defines LAPO_CP932_SOURCE.
add_executable(lapo_cp932_gen tools/cp932_gen/cp932_gen.cpp)
target_compile_options(lapo_cp932_gen PRIVATE ${LAPO_WARNINGS})

set(LAPO_CP932_SOURCE "${CMAKE_BINARY_DIR}/generated/cp932_table.cpp")
add_custom_command(
  OUTPUT "${LAPO_CP932_SOURCE}"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/generated"
  COMMAND lapo_cp932_gen "${LAPO_CP932_SOURCE}"
  DEPENDS lapo_cp932_gen
  COMMENT "Generating the CP932 tables"
  VERBATIM)

# What the page's script shares with the hosts (key names, event kinds, the key repeat, the
# beep, the screen's size, the gamepad's buttons), written out of the hosts' own tables for the
# browser build.
add_executable(lapo_page_facts tools/page_facts/page_facts.cpp src/hosts/pad_buttons.cpp)
target_compile_options(lapo_page_facts PRIVATE ${LAPO_WARNINGS})
target_include_directories(lapo_page_facts PRIVATE src)
set(LAPO_PAGE_FACTS "${CMAKE_BINARY_DIR}/generated/page_facts.js")
add_custom_command(
  OUTPUT "${LAPO_PAGE_FACTS}"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/generated"
  COMMAND lapo_page_facts "${LAPO_PAGE_FACTS}"
  DEPENDS lapo_page_facts
  COMMENT "Writing the page's shared facts"
  VERBATIM)

# What the browser build takes of the native one: both tables, which it compiles with another
# compiler, and the page's facts.
add_custom_target(lapo_tables ALL DEPENDS "${LAPO_FONT_SOURCE}" "${LAPO_CP932_SOURCE}"
                                      "${LAPO_PAGE_FACTS}")
