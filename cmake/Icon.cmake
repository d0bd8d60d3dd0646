# eqmap's icon: the hand-drawn SVG in packaging/ is rendered to the PNG sizes that the desktop's
# hicolor theme expects, into the build folder (the PNGs are not committed). The same PNGs travel
# in the static library eqmap_icon as Qt resources, so the window can set its icon from them:
#
#     target_link_libraries(eqmap_window PRIVATE eqmap_icon)
#     QIcon icon;
#     for (int size : kEqmapIconSizes) icon.addFile(QStringLiteral(":/icons/eqmap-%1.png").arg(size));
#
# kEqmapIconSizes comes from <EqmapIconSizes.h>, which this library makes available.

set(EQMAP_ICON_ID org.eqmap.Eqmap)
set(EQMAP_ICON_SVG ${PROJECT_SOURCE_DIR}/packaging/${EQMAP_ICON_ID}.svg)
set(EQMAP_ICON_SIZES 16 22 24 32 48 64 128 256)
set(EQMAP_ICON_DIR ${PROJECT_BINARY_DIR}/icons)

find_program(RSVG_CONVERT rsvg-convert)
if(NOT RSVG_CONVERT)
    message(FATAL_ERROR
        "rsvg-convert is needed to render the icon: install Debian's librsvg2-bin "
        "(bash scripts/setup.sh does)")
endif()

set(EQMAP_ICON_PNGS "")
foreach(size IN LISTS EQMAP_ICON_SIZES)
    set(png ${EQMAP_ICON_DIR}/eqmap-${size}.png)
    add_custom_command(
        OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${EQMAP_ICON_DIR}
        COMMAND ${RSVG_CONVERT} --width=${size} --height=${size} --format=png
                --output=${png} ${EQMAP_ICON_SVG}
        DEPENDS ${EQMAP_ICON_SVG}
        COMMENT "Rendering the ${size}x${size} icon"
        VERBATIM)
    list(APPEND EQMAP_ICON_PNGS ${png})
endforeach()

# Renders every size as part of ALL, whether or not anything links eqmap_icon.
add_custom_target(eqmap_icon_png ALL DEPENDS ${EQMAP_ICON_PNGS})

# The sizes as C++ constants, so the code that builds the QIcon does not repeat the list.
list(JOIN EQMAP_ICON_SIZES ", " EQMAP_ICON_SIZES_CXX)
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/eqmap_icon/EqmapIconSizes.h CONTENT [[
#pragma once

// The PNG sizes of eqmap's icon, each a resource :/icons/eqmap-<size>.png of eqmap_icon.
inline constexpr int kEqmapIconSizes[] = {@EQMAP_ICON_SIZES_CXX@};
]] @ONLY)
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/eqmap_icon/EqmapIconSizes.cpp CONTENT [[
// A static library needs a translation unit of its own; the resources themselves are compiled
// into the object library that qt_add_resources attaches to eqmap_icon.
#include "EqmapIconSizes.h"
]] @ONLY)

add_library(eqmap_icon STATIC ${PROJECT_BINARY_DIR}/eqmap_icon/EqmapIconSizes.cpp)
target_include_directories(eqmap_icon PUBLIC ${PROJECT_BINARY_DIR}/eqmap_icon)
target_link_libraries(eqmap_icon PUBLIC Qt6::Core)
# On a static library, qt_add_resources compiles the resources into object libraries whose
# objects every consumer links directly, so their registration runs without Q_INIT_RESOURCE.
qt_add_resources(eqmap_icon eqmap_icon
    PREFIX /icons
    BASE ${EQMAP_ICON_DIR}
    FILES ${EQMAP_ICON_PNGS}
    OUTPUT_TARGETS eqmap_icon_resource_targets)
# The renders belong to eqmap_icon_png; rcc waits for them instead of running the same
# commands again in parallel.
foreach(resource_target IN LISTS eqmap_icon_resource_targets)
    add_dependencies(${resource_target} eqmap_icon_png)
endforeach()
# No Q_OBJECT anywhere in here: spare the moc scans that the project turns on for every target.
set_target_properties(eqmap_icon ${eqmap_icon_resource_targets} PROPERTIES AUTOMOC OFF AUTORCC OFF)
