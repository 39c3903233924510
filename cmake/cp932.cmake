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

# Both generated tables at once, for the browser build that compiles them with another compiler.
add_custom_target(lapo_tables DEPENDS "${LAPO_FONT_SOURCE}" "${LAPO_CP932_SOURCE}")
