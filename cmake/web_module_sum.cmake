# cmake -DPAGE_DIR=... -P web_module_sum.cmake: writes the SHA-256 of PAGE_DIR/lapo.wasm into
# PAGE_DIR/lapo.js, where the page's module check (src/web/page/module_check.js) compares it
# with the module it is given, so that the program starts only on the module linked with it.
file(SHA256 "${PAGE_DIR}/lapo.wasm" sum)
file(READ "${PAGE_DIR}/lapo.js" program)
string(REGEX MATCHALL "lapo-module-sum:[@A-Za-z0-9_]*" stamps "${program}")
list(LENGTH stamps stamp_count)
if(NOT stamp_count EQUAL 1)
  message(FATAL_ERROR "lapo.js has ${stamp_count} places for the module's sum, not one")
endif()
string(REGEX REPLACE "lapo-module-sum:[@A-Za-z0-9_]*" "lapo-module-sum:${sum}" stamped
       "${program}")
if(NOT stamped STREQUAL program)
  file(WRITE "${PAGE_DIR}/lapo.js" "${stamped}")
endif()
