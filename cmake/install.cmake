# What `cmake --install` (and the Debian package) puts where: the programs,
# the builders under the names mibr-mkfont and mibr-mkdict, the manual pages,
# README, and with MIBR_BUILD_DATA the default font and dictionary in
# share/mibr (read-only: every user learns into a copy of their own).
install(TARGETS mibr fontcut RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET mkfont)
  install(PROGRAMS $<TARGET_FILE:mkfont> DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME mibr-mkfont)
endif()
if(TARGET mkdict)
  install(PROGRAMS $<TARGET_FILE:mkdict> DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME mibr-mkdict)
endif()

file(GLOB mibr_man_pages CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/man/*.1)
install(FILES ${mibr_man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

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
  add_custom_target(mibr_data ALL DEPENDS
    ${data}/font/elisa100.fnt ${data}/dic/jisyo.idx ${data}/dic/jisyo.dic)
  set(read_only PERMISSIONS OWNER_READ GROUP_READ WORLD_READ)
  install(FILES ${data}/font/elisa100.fnt DESTINATION ${CMAKE_INSTALL_DATADIR}/mibr/font ${read_only})
  install(FILES ${data}/dic/jisyo.idx ${data}/dic/jisyo.dic
    DESTINATION ${CMAKE_INSTALL_DATADIR}/mibr/dic ${read_only})
endif()
