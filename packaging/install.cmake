# Install layout and the .deb: the executable in bin/, everything it reads in
# share/little-rescue-crew/ (found from the executable's folder), the menu entry,
# AppStream metainfo and icons in the places desktops look.
include(GNUInstallDirs)

set(LRC_APP_ID org.littlerescuecrew.game)
set(LRC_HOMEPAGE "https://littlerescuecrew.org" CACHE STRING "Project homepage named in the AppStream metainfo")
# The metainfo's screenshots are docs/screenshots/ as published at this address (software
# centres accept only web addresses); the package test checks every one names a file there.
set(LRC_SCREENSHOTS "${LRC_HOMEPAGE}/screenshots" CACHE STRING
    "Web address where docs/screenshots/ is published, for the AppStream metainfo")
set(LRC_DATA_DEST ${CMAKE_INSTALL_DATADIR}/little-rescue-crew)

install(TARGETS little-rescue-crew RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Sound recipes and notes for artists stay in the sources; the rendered sounds join the content.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION ${LRC_DATA_DEST}
        PATTERN "sounds/*.json" EXCLUDE PATTERN "*.md" EXCLUDE)
install(DIRECTORY ${LRC_GEN_DIR}/sounds DESTINATION ${LRC_DATA_DEST} FILES_MATCHING PATTERN "*.wav")

set(LRC_ICON_SVG ${CMAKE_SOURCE_DIR}/content/sprites/app/icon.svg)
set(LRC_ICON_PNG ${LRC_GEN_DIR}/icon-256.png)
find_program(LRC_RSVG rsvg-convert)
if(LRC_RSVG)
  add_custom_command(OUTPUT ${LRC_ICON_PNG}
    COMMAND ${LRC_RSVG} -w 256 -h 256 ${LRC_ICON_SVG} -o ${LRC_ICON_PNG}
    DEPENDS ${LRC_ICON_SVG} COMMENT "Rendering the 256 px icon" VERBATIM)
  add_custom_target(icon ALL DEPENDS ${LRC_ICON_PNG})
  install(FILES ${LRC_ICON_PNG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps
          RENAME ${LRC_APP_ID}.png)
else()
  message(WARNING "rsvg-convert not found (librsvg2-bin): the 256 px icon is left out")
endif()
install(FILES ${LRC_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${LRC_APP_ID}.svg)

install(FILES ${CMAKE_CURRENT_LIST_DIR}/${LRC_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${CMAKE_CURRENT_LIST_DIR}/${LRC_APP_ID}.metainfo.xml.in ${CMAKE_BINARY_DIR}/${LRC_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${LRC_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The .deb: library dependencies by name from dpkg-shlibdeps, plus the fonts the text is drawn in.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME little-rescue-crew)
set(CPACK_PACKAGE_VENDOR "The Little Rescue Crew developers")
set(CPACK_PACKAGE_CONTACT "The Little Rescue Crew developers <games@littlerescuecrew.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "rescue game for young children: fire truck and ambulance")
set(CPACK_PACKAGE_DESCRIPTION "A touch-driven game for young children about rescue work: build, fuel and\ndrive the fire truck and the ambulance, put out fires and treat patients.\nNothing needs reading; nothing leaves the device without a grown-up.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY little-rescue-crew)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${LRC_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-quicksand, fonts-dejavu-core")
# The privacy page and the rating link open in the desktop's browser through xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_STRIP_FILES ON)
include(CPack)

add_test(NAME package COMMAND bash ${CMAKE_SOURCE_DIR}/tools/package-test.sh ${CMAKE_BINARY_DIR})
# The longest test: a fresh build tree has no timings yet, so it is started first rather
# than last, where it would run alone.
set_tests_properties(package PROPERTIES TIMEOUT 300 COST 40)
