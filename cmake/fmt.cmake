# {fmt}, header-only, from the Debian package libfmt-dev. Its headers are handed to the compiler
# through a folder of their own, so that a cross compiler never sees the rest of /usr/include.
find_path(LAPO_FMT_HEADERS fmt/format.h PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT LAPO_FMT_HEADERS)
  message(FATAL_ERROR "fmt/format.h not found: install the package libfmt-dev")
endif()
set(LAPO_FMT_INCLUDE "${CMAKE_BINARY_DIR}/fmt-include")
file(MAKE_DIRECTORY "${LAPO_FMT_INCLUDE}")
file(CREATE_LINK "${LAPO_FMT_HEADERS}/fmt" "${LAPO_FMT_INCLUDE}/fmt" SYMBOLIC)
