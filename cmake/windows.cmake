# The Windows build, cross-built with mingw-w64 (cmake/mingw-w64.cmake; see scripts/windows.sh):
# one static lapo.exe with the car icon, version information and a manifest, and the test suite
# as lapo_tests.exe, run under Wine through the cross-compiling emulator. The tables the native
# build generates (the font, CP932) and its icon maker come from LAPO_GENERATED_DIR.
set(LAPO_GENERATED_DIR "" CACHE PATH "The native build's generated/ folder")
set(LAPO_ICON_GEN "${LAPO_GENERATED_DIR}/../tools/icon_gen/lapo_icon_gen"
    CACHE FILEPATH "The native build's lapo_icon_gen, which draws the icon")
foreach(needed "${LAPO_GENERATED_DIR}/font_table.cpp" "${LAPO_GENERATED_DIR}/cp932_table.cpp"
               "${LAPO_ICON_GEN}")
  if(NOT EXISTS "${needed}")
    message(FATAL_ERROR "${needed} not found: build the native targets lapo_tables and "
                        "lapo_icon_gen first (scripts/windows.sh does)")
  endif()
endforeach()

# Everything static: the program needs no DLL but Windows' own.
set(ZLIB_LIBRARY "$ENV{LAPO_WINDOWS_PREFIX}/lib/libz.a" CACHE FILEPATH "")
set(ZLIB_INCLUDE_DIR "$ENV{LAPO_WINDOWS_PREFIX}/include" CACHE PATH "")
find_package(SDL2 CONFIG REQUIRED)
find_package(PNG REQUIRED)

# Reproducible: no build folder in the objects and no time stamp in the program.
add_compile_options("-ffile-prefix-map=${PROJECT_SOURCE_DIR}=." "-ffile-prefix-map=${CMAKE_BINARY_DIR}=.")
add_link_options(-static -Wl,--no-insert-timestamp)

# One library a layer (a source's *_windows.cpp twin in its place); the browser's host is the
# browser build's.
lapo_add_layers(web "${LAPO_GENERATED_DIR}/font_table.cpp" "${LAPO_GENERATED_DIR}/cp932_table.cpp")
target_include_directories(lapo_machine SYSTEM PRIVATE "${LAPO_FMT_INCLUDE}")
target_compile_definitions(lapo_machine PRIVATE FMT_HEADER_ONLY)
target_link_libraries(lapo_headless PUBLIC PNG::PNG)
target_link_libraries(lapo_platform PUBLIC shell32 ole32)
# giflib for the clips, built by scripts/windows.sh from Debian's source like the others.
find_package(GIF 5)
if(GIF_FOUND)
  target_link_libraries(lapo_headless PUBLIC GIF::GIF)
else()
  target_compile_definitions(lapo_headless PRIVATE LAPO_NO_GIF)
endif()
# The game has its own main; SDL's would take the command line as ANSI text.
target_compile_definitions(lapo_sdl PUBLIC SDL_MAIN_HANDLED)
target_link_libraries(lapo_sdl PUBLIC SDL2::SDL2-static)
include(cmake/programs.cmake)

# The program's resources: the icon (the car, at the sizes Explorer shows), the version and the
# manifest (per-monitor DPI awareness, UTF-8 as the code page, paths longer than 260 characters
# where Windows allows them).
set(resources "${CMAKE_BINARY_DIR}/resources")
set(icon_pngs "")
foreach(size 16 24 32 48 64 256)
  list(APPEND icon_pngs "${resources}/lapo-${size}.png")
  add_custom_command(OUTPUT "${resources}/lapo-${size}.png"
                     COMMAND "${CMAKE_COMMAND}" -E make_directory "${resources}"
                     COMMAND "${LAPO_ICON_GEN}" ${size} "${resources}/lapo-${size}.png"
                     DEPENDS "${LAPO_ICON_GEN}" VERBATIM)
endforeach()
# An .ico file is a directory of the PNG pictures, one 16-byte entry each.
set(ico_writer [=[
import struct, sys
pictures = [open(name, 'rb').read() for name in sys.argv[2:]]
sizes = [struct.unpack('>II', picture[16:24]) for picture in pictures]
offset = 6 + 16 * len(pictures)
head = struct.pack('<HHH', 0, 1, len(pictures))
for picture, (width, height) in zip(pictures, sizes):
    head += struct.pack('<BBBBHHII', width % 256, height % 256, 0, 0, 1, 32, len(picture), offset)
    offset += len(picture)
open(sys.argv[1], 'wb').write(head + b''.join(pictures))
]=])
file(WRITE "${resources}/ico_writer.py" "${ico_writer}")
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_custom_command(OUTPUT "${resources}/lapo.ico"
                   COMMAND Python3::Interpreter "${resources}/ico_writer.py" "${resources}/lapo.ico"
                           ${icon_pngs}
                   DEPENDS ${icon_pngs} VERBATIM)
string(REPLACE "." "," LAPO_VERSION_COMMAS "${PROJECT_VERSION}.0")
file(CONFIGURE OUTPUT "${resources}/lapo.exe.manifest" CONTENT [=[<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<assembly xmlns="urn:schemas-microsoft-com:asm.v1" manifestVersion="1.0">
  <assemblyIdentity type="win32" name="io.github.lapogame.lapo" version="@PROJECT_VERSION@.0" processorArchitecture="amd64"/>
  <compatibility xmlns="urn:schemas-microsoft-com:compatibility.v1">
    <application>
      <supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>
    </application>
  </compatibility>
  <application xmlns="urn:schemas-microsoft-com:asm.v3">
    <windowsSettings>
      <dpiAware xmlns="http://schemas.microsoft.com/SMI/2005/WindowsSettings">true/pm</dpiAware>
      <dpiAwareness xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">PerMonitorV2</dpiAwareness>
      <activeCodePage xmlns="http://schemas.microsoft.com/SMI/2019/WindowsSettings">UTF-8</activeCodePage>
      <longPathAware xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">true</longPathAware>
    </windowsSettings>
  </application>
</assembly>
]=] @ONLY)
file(CONFIGURE OUTPUT "${resources}/lapo.rc" CONTENT [=[#include <winver.h>
1 ICON "lapo.ico"
1 24 "lapo.exe.manifest"
VS_VERSION_INFO VERSIONINFO
FILEVERSION @LAPO_VERSION_COMMAS@
PRODUCTVERSION @LAPO_VERSION_COMMAS@
FILEOS VOS_NT_WINDOWS32
FILETYPE VFT_APP
BEGIN
  BLOCK "StringFileInfo"
  BEGIN
    BLOCK "040904B0"
    BEGIN
      VALUE "CompanyName", "The LAPO developers"
      VALUE "FileDescription", "LAPO, a top-down racing game"
      VALUE "FileVersion", "@PROJECT_VERSION@"
      VALUE "InternalName", "lapo"
      VALUE "LegalCopyright", "MIT licence"
      VALUE "OriginalFilename", "lapo.exe"
      VALUE "ProductName", "LAPO"
      VALUE "ProductVersion", "@PROJECT_VERSION@"
    END
  END
  BLOCK "VarFileInfo"
  BEGIN
    VALUE "Translation", 0x409, 1200
  END
END
]=] @ONLY)
set_source_files_properties("${resources}/lapo.rc" PROPERTIES
                            OBJECT_DEPENDS "${resources}/lapo.ico;${resources}/lapo.exe.manifest")
enable_language(RC)

# A windowed program: started from Explorer it opens no console.
target_sources(lapo PRIVATE "${resources}/lapo.rc")
set_target_properties(lapo PROPERTIES WIN32_EXECUTABLE ON)
target_link_options(lapo PRIVATE -s)

# The test suite for Windows, run under Wine: GoogleTest from Debian's sources, the paths of the
# program and the test data on Wine's drive Z: (the root of this machine). The tests that need
# Linux itself are left out by name (the README gives each group's reason).
option(LAPO_WINDOWS_TESTS "Build the test suite for Windows" ON)
if(NOT LAPO_WINDOWS_TESTS)
  return()
endif()
set(LAPO_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources (Debian's googletest)")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory("${LAPO_GOOGLETEST_SOURCE}" googletest EXCLUDE_FROM_ALL SYSTEM)
find_path(LAPO_JSON_HEADERS nlohmann/json.hpp PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
set(LAPO_JSON_INCLUDE "${CMAKE_BINARY_DIR}/json-include")
file(MAKE_DIRECTORY "${LAPO_JSON_INCLUDE}")
file(CREATE_LINK "${LAPO_JSON_HEADERS}/nlohmann" "${LAPO_JSON_INCLUDE}/nlohmann" SYMBOLIC)

file(GLOB_RECURSE test_sources CONFIGURE_DEPENDS tests/*.cpp)
set(LAPO_WINDOWS_LEFT_OUT
    # POSIX's file-size limit, /dev/full, runuser and chmod: what they make fail has no Windows
    # twin; the records file's faults are tested under Wine by tests/windows/records_test.sh
    tests/hardening/file_size_limit_test.cpp tests/roster/records_file_failure_test.cpp
    # the C library's iconv, which the CP932 tables are checked against (Windows has none; the
    # tables are made from it on the build machine)
    tests/machine/charset_iconv_test.cpp
    # the resident memory from /proc
    tests/hardening/key_flood_test.cpp tests/hardening/soak_test.cpp
    # the pace of the window against the wall clock (an end-to-end test of the Linux build)
    tests/e2e/race_pace_test.cpp)
foreach(left_out IN LISTS LAPO_WINDOWS_LEFT_OUT)
  list(REMOVE_ITEM test_sources "${PROJECT_SOURCE_DIR}/${left_out}")
endforeach()
# The world board is a server of the Linux build, with tests of its own (lapo_board_tests).
list(FILTER test_sources EXCLUDE REGEX "/tests/board/")
add_executable(lapo_tests ${test_sources})
target_compile_options(lapo_tests PRIVATE ${LAPO_WARNINGS})
target_include_directories(lapo_tests PRIVATE tests)
target_compile_options(lapo_tests PRIVATE -include "${PROJECT_SOURCE_DIR}/tests/windows/posix_environment.h")
target_include_directories(lapo_tests SYSTEM PRIVATE "${LAPO_JSON_INCLUDE}")
target_compile_definitions(lapo_tests PRIVATE LAPO_BINARY="Z:$<TARGET_FILE:lapo>"
                           LAPO_TEST_DATA="Z:${PROJECT_SOURCE_DIR}/tests/data")
target_link_libraries(lapo_tests PRIVATE lapo_window gtest gtest_main)
add_dependencies(lapo_tests lapo)
include(GoogleTest)
enable_testing()
# Left out by name: two programs started in one folder through POSIX's env -C, and the XDG data
# folder of --user-records (Windows keeps them in %APPDATA%\LAPO, which the tests under Wine check).
gtest_discover_tests(lapo_tests DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 120
                     TEST_FILTER "-TwoPrograms.*:RecordsDir.UserRecordsAreInThePlayersDataFolder")
