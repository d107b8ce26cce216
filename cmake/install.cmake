# What `cmake --install` (and the Debian package) puts where: the programs,
# the builders under the names mibr-mkfont and mibr-mkdict, the manual pages,
# README, NEWS and LICENSE, the desktop entry with its icons and AppStream
# metainfo, and with MIBR_BUILD_DATA the default font and dictionary in
# share/mibr (read-only: every user learns into a copy of their own).  The
# programs find share/mibr and share/doc/mibr from their own folder, so the
# tree works under any prefix.
option(MIBR_INSTALL_LICENSE "Install LICENSE beside README (a Debian package has its copyright file instead)" ON)
install(TARGETS mibr fontcut RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET mkfont)
  install(PROGRAMS $<TARGET_FILE:mkfont> DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME mibr-mkfont)
endif()
if(TARGET mkdict)
  install(PROGRAMS $<TARGET_FILE:mkdict> DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME mibr-mkdict)
endif()

# mibr.1 is written from docs/manual.md by tools/mkman; the others are man/'s.
file(GLOB mibr_man_pages CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/man/*.1)
install(FILES ${mibr_man_pages} ${MIBR_MANUAL_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/NEWS DESTINATION ${CMAKE_INSTALL_DOCDIR})
if(MIBR_INSTALL_LICENSE)
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

# The desktop: the entry opens the window (mibr --desktop), the icon is the
# page's, drawn at the usual sizes.
set(desktop ${PROJECT_SOURCE_DIR}/desktop)
install(FILES ${desktop}/org.example.mibr.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${desktop}/org.example.mibr.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/editor/platform/browser/page/icon.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME mibr.svg)
foreach(size 48 64 128 256)
  install(FILES ${desktop}/icons/mibr-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME mibr.png)
endforeach()

if(MIBR_BUILD_DATA)
  if(NOT TARGET mkfont)
    message(FATAL_ERROR "MIBR_BUILD_DATA needs mkfont (install libfreetype-dev)")
  endif()
  set(data ${PROJECT_BINARY_DIR}/data)
  add_custom_command(OUTPUT ${data}/font/elisa100.fnt
    COMMAND ${CMAKE_COMMAND} -E make_directory ${data}/font
    COMMAND mkfont ${data}/font/elisa100.fnt
    DEPENDS mkfont
    COMMENT "Building the default font from fonts-misaki")
  add_custom_command(OUTPUT ${data}/dic/jisyo.idx ${data}/dic/jisyo.dic
    COMMAND mkdict ${data}/dic
    COMMAND mkdict --check ${data}/dic/jisyo.idx ${data}/dic/jisyo.dic
    DEPENDS mkdict
    COMMENT "Building the default dictionary from skkdic")
  # Prediction's words: from the texts where they are installed, unless
  # MIBR_PREDICTION_TEXTS is OFF (the Debian package: its Build-Depends alone).
  option(MIBR_PREDICTION_TEXTS "Build jisyo.prd from the installed Japanese documentation too" ON)
  set(prediction_only)
  if(NOT MIBR_PREDICTION_TEXTS)
    set(prediction_only --lexicon-only)
  endif()
  add_custom_command(OUTPUT ${data}/dic/jisyo.prd
    COMMAND bash ${PROJECT_SOURCE_DIR}/tools/mkpredict/build-prediction.sh ${prediction_only} $<TARGET_FILE:mkpredict> ${data}/dic
    DEPENDS mkpredict
    COMMENT "Building the prediction data from mecab-ipadic")
  add_custom_target(mibr_data ALL DEPENDS
    ${data}/font/elisa100.fnt ${data}/dic/jisyo.idx ${data}/dic/jisyo.dic ${data}/dic/jisyo.prd)
  set(read_only PERMISSIONS OWNER_READ GROUP_READ WORLD_READ)
  install(FILES ${data}/font/elisa100.fnt DESTINATION ${CMAKE_INSTALL_DATADIR}/mibr/font ${read_only})
  install(FILES ${data}/dic/jisyo.idx ${data}/dic/jisyo.dic ${data}/dic/jisyo.prd
    DESTINATION ${CMAKE_INSTALL_DATADIR}/mibr/dic ${read_only})
endif()
