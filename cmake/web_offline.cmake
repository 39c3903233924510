# The page for phones and for playing offline, beside page/index.html: the touch controls, the
# web app manifest with the icons drawn from the game's car by the native build's
# lapo_icon_gen, and the service worker, whose version is taken from the files it keeps.
set(LAPO_ICON_GEN "${LAPO_GENERATED_DIR}/../tools/icon_gen/lapo_icon_gen"
    CACHE FILEPATH "The native build's lapo_icon_gen, which draws the page's icons")
if(NOT EXISTS "${LAPO_ICON_GEN}")
  message(FATAL_ERROR "lapo_icon_gen not found at LAPO_ICON_GEN (${LAPO_ICON_GEN}): build the "
                      "native target lapo_icon_gen first (scripts/web.sh does)")
endif()
set(page_source "${PROJECT_SOURCE_DIR}/src/web/page")
set(page_extras page.css records.js ghosts.js world.js touch.js touch.css offline.js
    manifest.webmanifest)
set(page_copies "")
foreach(file IN LISTS page_extras)
  list(APPEND page_copies COMMAND "${CMAKE_COMMAND}" -E copy "${page_source}/${file}"
       "${LAPO_PAGE_DIR}/${file}")
endforeach()
set(page_icons "")
foreach(size 192 512)
  list(APPEND page_icons
       COMMAND "${LAPO_ICON_GEN}" ${size} "${LAPO_PAGE_DIR}/icons/lapo-${size}.png")
endforeach()

# Run at every build: the module's sum into the program, a few copies, two icons and the
# worker's version.
add_custom_target(lapo_page_offline ALL
  COMMAND "${CMAKE_COMMAND}" "-DPAGE_DIR=${LAPO_PAGE_DIR}"
          -P "${PROJECT_SOURCE_DIR}/cmake/web_module_sum.cmake"
  ${page_copies}
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${LAPO_PAGE_DIR}/icons"
  ${page_icons}
  COMMAND "${CMAKE_COMMAND}" "-DPAGE_DIR=${LAPO_PAGE_DIR}" "-DTEMPLATE=${page_source}/sw.js.in"
          -P "${PROJECT_SOURCE_DIR}/cmake/web_worker.cmake"
  COMMENT "The page's touch controls, manifest, icons and service worker"
  VERBATIM)
add_dependencies(lapo_page_offline lapo_page)
