# Writes the page's service worker (sw.js) from sw.js.in: the files it
# caches, and the version and a digest of the files' content, which name
# its cache.  Run with
# cmake -DSITE=folder -DTEMPLATE=sw.js.in -DVERSION=x.y.z "-DFILES=a;b;..." -P.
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
string(SUBSTRING ${d} 0 16 digest)
set(MIBR_PAGE_DIGEST "${VERSION}-${digest}")
set(MIBR_PAGE_FILES "${listed}")
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
