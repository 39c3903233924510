# cmake -DPAGE_DIR=... -DTEMPLATE=.../sw.js.in -P web_worker.cmake: writes PAGE_DIR/sw.js, the
# service worker keeping every file of the page, versioned by the files' contents.
set(kept index.html lapo.js lapo.wasm page.css records.js ghosts.js world.js touch.js touch.css
    offline.js manifest.webmanifest icons/lapo-192.png icons/lapo-512.png licence.html)
set(sums "")
set(LAPO_PAGE_FILES "\"./\"")
foreach(file IN LISTS kept)
  if(NOT EXISTS "${PAGE_DIR}/${file}")
    message(FATAL_ERROR "the page has no ${file} to keep")
  endif()
  file(SHA256 "${PAGE_DIR}/${file}" sum)
  string(APPEND sums "${sum} ${file}\n")
  string(APPEND LAPO_PAGE_FILES ", \"${file}\"")
endforeach()
string(SHA256 version "${sums}")
string(SUBSTRING "${version}" 0 16 LAPO_PAGE_VERSION)
configure_file("${TEMPLATE}" "${PAGE_DIR}/sw.js" @ONLY)
