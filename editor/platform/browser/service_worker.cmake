# Writes the page's service worker (sw.js) from sw.js.in: the files it
# caches and a digest of their content, which names its cache.  Run with
# cmake -DSITE=folder -DTEMPLATE=sw.js.in "-DFILES=a;b;..." -P.
set(digest_input "")
set(listed "'./'")
foreach(f ${FILES})
  if(NOT EXISTS ${SITE}/${f})
    message(FATAL_ERROR "service worker: ${SITE}/${f} is missing")
  endif()
  file(SHA256 ${SITE}/${f} h)
  string(APPEND digest_input "${f} ${h}\n")
  string(APPEND listed ", '${f}'")
endforeach()
string(SHA256 d "${digest_input}")
string(SUBSTRING ${d} 0 16 MIBR_PAGE_DIGEST)
set(MIBR_PAGE_FILES "${listed}")
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
