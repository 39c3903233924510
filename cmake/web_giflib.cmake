# giflib for the page's clips: Debian's source package (scripts/giflib-source.sh fetches and
# unpacks it, Debian's patches applied), its library's sources compiled by emcc as the rest of
# the page is. Without it (no archive to fetch from) the page makes no clips, and says so.
set(LAPO_GIFLIB_SOURCE "${CMAKE_BINARY_DIR}/giflib-source/giflib"
    CACHE PATH "Debian's giflib source, unpacked (fetched there when missing)")
if(NOT EXISTS "${LAPO_GIFLIB_SOURCE}/gif_lib.h")
  execute_process(COMMAND bash "${PROJECT_SOURCE_DIR}/scripts/giflib-source.sh"
                          "${CMAKE_BINARY_DIR}/giflib-source"
                  RESULT_VARIABLE lapo_giflib_fetched)
endif()
if(EXISTS "${LAPO_GIFLIB_SOURCE}/gif_lib.h")
  enable_language(C)
  set(lapo_giflib_parts dgif_lib egif_lib gifalloc gif_err gif_font gif_hash
      openbsd-reallocarray quantize)
  list(TRANSFORM lapo_giflib_parts PREPEND "${LAPO_GIFLIB_SOURCE}/")
  list(TRANSFORM lapo_giflib_parts APPEND ".c")
  add_library(lapo_giflib STATIC ${lapo_giflib_parts})
  target_include_directories(lapo_giflib SYSTEM PUBLIC "${LAPO_GIFLIB_SOURCE}")
  target_link_libraries(lapo_headless PUBLIC lapo_giflib)
else()
  message(WARNING "giflib's source could not be fetched: the page makes no clips")
  target_compile_definitions(lapo_headless PRIVATE LAPO_NO_GIF)
endif()
