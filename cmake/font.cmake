# The text layer's glyphs: the bitmap fonts of the Debian package xfonts-shinonome, turned into a
# C++ table when the program is built. Defines LAPO_FONT_SOURCE, the generated file.
find_package(ZLIB REQUIRED)

set(LAPO_FONT_NAMES shnm8x16a shnm8x16r shnmk16)  # ASCII, JIS X 0201 kana, JIS X 0208
set(LAPO_FONT_FILES "")
foreach(font IN LISTS LAPO_FONT_NAMES)
  find_file(LAPO_FONT_${font} ${font}.pcf.gz PATHS /usr/share/fonts/X11/misc NO_DEFAULT_PATH)
  if(NOT LAPO_FONT_${font})
    message(FATAL_ERROR "Font ${font}.pcf.gz not found: install the package xfonts-shinonome")
  endif()
  list(APPEND LAPO_FONT_FILES "${LAPO_FONT_${font}}")
endforeach()

add_executable(lapo_font_gen tools/font_gen/font_gen.cpp)
target_compile_options(lapo_font_gen PRIVATE ${LAPO_WARNINGS})
target_link_libraries(lapo_font_gen PRIVATE ZLIB::ZLIB)

set(LAPO_FONT_SOURCE "${CMAKE_BINARY_DIR}/generated/font_table.cpp")
add_custom_command(
  OUTPUT "${LAPO_FONT_SOURCE}"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/generated"
  COMMAND lapo_font_gen "${LAPO_FONT_SOURCE}" ${LAPO_FONT_FILES}
  DEPENDS lapo_font_gen ${LAPO_FONT_FILES}
  COMMENT "Generating the text layer's glyph table"
  VERBATIM)
