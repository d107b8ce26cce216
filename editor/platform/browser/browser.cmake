# The editor for a web page (Emscripten): the core over the shared platform
# and the browser host, written with its page into site/ of the build.
# MIBR_NATIVE_TOOLS names a folder holding natively built mkcodepage and
# mkjistable (the CP932 table and the font's Unicode table, see
# ../../CMakeLists.txt), mkfont, mkdict and mkreadings, which write the
# default font and dictionary and the kanji reading table (from Debian's
# KANJIDIC) into site/data/.
set(MIBR_NATIVE_TOOLS "" CACHE PATH "Folder of the native mkcodepage, mkfont, mkdict, mkpredict, mkjistable and mkreadings")
set(browser_dir ${CMAKE_CURRENT_SOURCE_DIR}/platform/browser)
set(site ${CMAKE_BINARY_DIR}/site)

# The page's entry points are linked into the program itself: the linker
# takes nothing from a library that the program does not call.
set(page_entries ${browser_dir}/main.cpp ${browser_dir}/text_conversion.cpp ${browser_dir}/key_events.cpp
  ${browser_dir}/page_keys.cpp ${browser_dir}/page_text.cpp)
set(platform_sources ${shared_platform_sources}
  platform/browser/composition_notice.cpp platform/browser/dom_keys.cpp platform/browser/first_start.cpp
  platform/browser/machine_root.cpp platform/browser/page_frontend.cpp
  platform/browser/program_end.cpp platform/browser/storage.cpp platform/browser/trace.cpp)
add_library(mibr_platform STATIC ${platform_sources})
target_include_directories(mibr_platform PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
# The LCD controller's ports are emulated inline (platform/machine/lcd_ports.h).
target_compile_definitions(mibr_platform PUBLIC MIBR_INLINE_LCD_PORTS)
target_link_libraries(mibr_core PUBLIC mibr_platform)

add_executable(mibr ${page_entries})
target_link_libraries(mibr PRIVATE mibr_core mibr_platform)
set_target_properties(mibr PROPERTIES SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${site}
  LINK_DEPENDS ${browser_dir}/mibr_api.js)
target_link_options(mibr PRIVATE
  -sASYNCIFY               # waiting for a key gives the page back to the browser
  -sASYNCIFY_STACK_SIZE=16384  # room for the call stack saved while it waits
  -sEXIT_RUNTIME=1         # the end of a run closes the streams and tells the page
  -sINVOKE_RUN=0           # the page starts the editor on the document it names
  -sENVIRONMENT=web
  -sFORCE_FILESYSTEM=1
  -lidbfs.js
  "-sEXPORTED_RUNTIME_METHODS=['callMain','FS']"
  "-sEXPORTED_FUNCTIONS=['_main']"
  --pre-js ${browser_dir}/mibr_api.js)

set(page_assets index.html page.css page.js soft_keys.js composition_view.js screen_text.js document_actions.js editor_speech.js prediction_speech.js
  offline.js manifest.webmanifest icon.svg)
foreach(asset ${page_assets})
  configure_file(${browser_dir}/page/${asset} ${site}/${asset} COPYONLY)
endforeach()

# The Licences page: one section per notice in page/notices, in the order of
# their names (a new notice is one more file there), with the GPL's text.
file(GLOB page_notices CONFIGURE_DEPENDS ${browser_dir}/page/notices/*.html)
list(SORT page_notices)
set(MIBR_VERSION ${PROJECT_VERSION})
set(MIBR_PAGE_NOTICES "")
foreach(notice ${page_notices})
  file(READ ${notice} text)
  string(CONFIGURE "${text}" text @ONLY)
  string(APPEND MIBR_PAGE_NOTICES "${text}")
endforeach()
configure_file(${browser_dir}/page/licences.html.in ${site}/licences.html @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${site}/LICENSE.txt COPYONLY)
list(APPEND page_assets licences.html LICENSE.txt)

if(MIBR_NATIVE_TOOLS)
  set(data ${site}/data)
  add_custom_command(OUTPUT ${data}/elisa100.fnt
    COMMAND ${CMAKE_COMMAND} -E make_directory ${data}
    COMMAND ${MIBR_NATIVE_TOOLS}/mkfont ${data}/elisa100.fnt
    DEPENDS ${MIBR_NATIVE_TOOLS}/mkfont
    COMMENT "Writing the default font with the native mkfont")
  add_custom_command(OUTPUT ${data}/jisyo.idx ${data}/jisyo.dic
    COMMAND ${CMAKE_COMMAND} -E make_directory ${data}
    COMMAND ${MIBR_NATIVE_TOOLS}/mkdict ${data}
    DEPENDS ${MIBR_NATIVE_TOOLS}/mkdict
    COMMENT "Writing the default dictionary with the native mkdict")
  add_custom_command(OUTPUT ${data}/jisyo.prd
    COMMAND bash ${PROJECT_SOURCE_DIR}/tools/mkpredict/build-prediction.sh ${MIBR_NATIVE_TOOLS}/mkpredict ${data}
    DEPENDS ${MIBR_NATIVE_TOOLS}/mkpredict
    COMMENT "Writing the prediction data with the native mkpredict")
  # The kanji readings a candidate is read out with, and their licence
  # notice beside them.
  add_custom_command(OUTPUT ${data}/readings.txt
    COMMAND ${CMAKE_COMMAND} -E make_directory ${data}
    COMMAND ${MIBR_NATIVE_TOOLS}/mkreadings ${data}/readings.txt
    DEPENDS ${MIBR_NATIVE_TOOLS}/mkreadings
    COMMENT "Writing the kanji reading table with the native mkreadings")
  configure_file(${browser_dir}/page/readings-notice.txt ${data}/readings-notice.txt COPYONLY)
  add_custom_target(mibr_page_data ALL DEPENDS ${data}/elisa100.fnt ${data}/jisyo.idx ${data}/jisyo.dic
    ${data}/jisyo.prd ${data}/readings.txt)
endif()

# The service worker, once everything it caches is in site/.
set(cached_files ${page_assets} mibr.js mibr.wasm)
set(cached_depends mibr)
if(MIBR_NATIVE_TOOLS)
  list(APPEND cached_files data/elisa100.fnt data/jisyo.idx data/jisyo.dic data/jisyo.prd data/readings.txt
    data/readings-notice.txt)
  list(APPEND cached_depends mibr_page_data ${data}/elisa100.fnt ${data}/jisyo.idx ${data}/jisyo.dic
    ${data}/jisyo.prd ${data}/readings.txt)
endif()
string(REPLACE ";" "\\;" cached_list "${cached_files}")
list(TRANSFORM page_assets PREPEND ${site}/ OUTPUT_VARIABLE page_asset_paths)
add_custom_command(OUTPUT ${site}/sw.js
  COMMAND ${CMAKE_COMMAND} -DSITE=${site} -DTEMPLATE=${browser_dir}/page/sw.js.in -DVERSION=${PROJECT_VERSION}
    "-DFILES=${cached_list}" -P ${browser_dir}/service_worker.cmake
  DEPENDS ${cached_depends} ${page_asset_paths} ${browser_dir}/page/sw.js.in ${browser_dir}/service_worker.cmake
  COMMENT "Writing the page's service worker")
add_custom_target(mibr_service_worker ALL DEPENDS ${site}/sw.js)
