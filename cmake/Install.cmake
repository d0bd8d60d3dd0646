# What `cmake --install` puts where, and the Debian package that CPack makes of it
# (scripts/package.sh builds and checks it). These are the project's only install rules: the
# executable, its desktop entry, AppStream metadata and icons, and the documents. Nothing else
# (no library, header or test) goes into an installation or the package.

include(GNUInstallDirs)
include(${CMAKE_CURRENT_LIST_DIR}/Icon.cmake)

set(EQMAP_APP_ID org.eqmap.Eqmap)
set(EQMAP_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)

# The executable, the window in it.
install(TARGETS eqmap RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The menu entry and the AppStream metadata, which carries the version of this build.
configure_file(${EQMAP_PACKAGING_DIR}/${EQMAP_APP_ID}.metainfo.xml.in
    ${PROJECT_BINARY_DIR}/packaging/${EQMAP_APP_ID}.metainfo.xml @ONLY)
install(FILES ${EQMAP_PACKAGING_DIR}/${EQMAP_APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_BINARY_DIR}/packaging/${EQMAP_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icon in the hicolor theme: the SVG as drawn, and each size rendered by Icon.cmake.
set(EQMAP_HICOLOR_DIR ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${EQMAP_ICON_SVG} DESTINATION ${EQMAP_HICOLOR_DIR}/scalable/apps)
foreach(size IN LISTS EQMAP_ICON_SIZES)
    install(FILES ${EQMAP_ICON_DIR}/eqmap-${size}.png
        DESTINATION ${EQMAP_HICOLOR_DIR}/${size}x${size}/apps
        RENAME ${EQMAP_APP_ID}.png)
endforeach()

# The documents, with the terms of the code and of the base maps.
install(FILES
    ${PROJECT_SOURCE_DIR}/README.md
    ${PROJECT_SOURCE_DIR}/LICENSE
    ${EQMAP_PACKAGING_DIR}/copyright
    DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/maps/README.md
    DESTINATION ${CMAKE_INSTALL_DOCDIR}
    RENAME README.maps.md)

# The Debian package: `cpack` in the build folder writes eqmap_<version>_<arch>.deb there.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME eqmap)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The eqmap developers")
set(CPACK_PACKAGE_CONTACT "eqmap developers <eqmap@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "viewer for earthquake hypocentre lists on maps of Japan")
set(CPACK_PACKAGE_DESCRIPTION [[
eqmap shows a hypocentre list copied from a web page on base maps of Japan
and the Far East drawn in an oblique bird's-eye view. Paste the list into the
window and load it, with one record on each line or one field on each line;
then step through the events or plot them all at once. Each hypocentre hangs
below a red cross at its epicentre by its depth, as a circle whose size grows
with the magnitude. The picture can be copied to the clipboard.

Earthquake catalogues (FDSN text, USGS CSV and GeoJSON, QuakeML, JMA records,
plain tables) are imported, or fetched from FDSN event services, and filtered
by time, magnitude, depth and map. On the command line, --render draws a
picture without the window, --convert turns a catalogue into a list and
--fetch writes what an FDSN event service answers as a list.

The base maps are derived from GSHHG (LGPL 3 or later) and from Global Map
Japan (Source: Global Map Japan, GSI).]])
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "eqmap developers <eqmap@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends is computed by dpkg-shlibdeps (Debian's dpkg-dev) from the libraries eqmap links.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The caption and the place names are Japanese: they need a Japanese font such as IPA Gothic.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-ipafont-gothic)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
