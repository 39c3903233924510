# The text layer's glyphs: the bitmap fonts of the Debian package xfonts-shinonome, with every
# character of CP932 they lack drawn from GNU Unifont (xfonts-unifont), turned into a C++ table
# when the program is built. Defines LAPO_FONT_SOURCE, the generated file.
find_package(ZLIB REQUIRED)

# ASCII, JIS X 0201 kana and JIS X 0208 from Shinonome; the rest of CP932 from Unifont.
set(LAPO_FONTS shnm8x16a:xfonts-shinonome shnm8x16r:xfonts-shinonome shnmk16:xfonts-shinonome
               unifont:xfonts-unifont)
set(LAPO_FONT_FILES "")
foreach(entry IN LISTS LAPO_FONTS)
  string(REPLACE ":" ";" entry "${entry}")
  list(GET entry 0 font)
  list(GET entry 1 package)
  find_file(LAPO_FONT_${font} ${font}.pcf.gz PATHS /usr/share/fonts/X11/misc NO_DEFAULT_PATH)
  if(NOT LAPO_FONT_${font})
    message(FATAL_ERROR "Font ${font}.pcf.gz not found: install the package ${package}")
  endif()
  list(APPEND LAPO_FONT_FILES "${LAPO_FONT_${font}}")
endforeach()

add_executable(lapo_font_gen tools/font_gen/font_gen.cpp tools/font_gen/pcf_font.cpp)
target_compile_options(lapo_font_gen PRIVATE ${LAPO_WARNINGS})
target_link_libraries(lapo_font_gen PRIVATE ZLIB::ZLIB)

# The generator says how many codes of CP932 are left without a glyph, before and after Unifont.
set(LAPO_FONT_SOURCE "${CMAKE_BINARY_DIR}/generated/font_table.cpp")
add_custom_command(
  OUTPUT "${LAPO_FONT_SOURCE}"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/generated"
  COMMAND lapo_font_gen "${LAPO_FONT_SOURCE}" ${LAPO_FONT_FILES}
  DEPENDS lapo_font_gen ${LAPO_FONT_FILES}
  COMMENT "Generating the text layer's glyph table"
  VERBATIM)
