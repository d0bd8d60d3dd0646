#pragma once

// GDAL's C API, taken from the system's GDAL library when a grid is first read, never before: no
// command pays for GDAL at start-up, and eqmap does not link it (gdal.h gives the types and the
// functions' prototypes; their addresses come from the loaded library). The library is loaded by
// the absolute path of the system's copy that the build found (its SONAME in the folder of the
// development package's library, /usr/lib/<arch>/libgdal.so.32 on Debian 12), never through a
// search path: not from a folder beside the program, an rpath or LD_LIBRARY_PATH. It is refused
// when users other than root and the user running eqmap could change it or its folders.
//
// Once loaded, GDAL is kept off the network and away from files a grid names: the drivers that
// fetch from services or describe other files (VRT, WMS, WMTS, WCS, HTTP and the like) are
// skipped, and /vsicurl/ addresses are refused.
#include <cpl_conv.h>
#include <gdal.h>
#include <ogr_srs_api.h>

#include <QCoreApplication>
#include <QString>

// The functions eqmap calls, each under its own name.
#define EQMAP_GDAL_FUNCTIONS(X)                                                                              \
    X(GDALAllRegister)                                                                                       \
    X(GDALOpenEx)                                                                                            \
    X(GDALClose)                                                                                             \
    X(GDALGetRasterXSize)                                                                                    \
    X(GDALGetRasterYSize)                                                                                    \
    X(GDALGetRasterCount)                                                                                    \
    X(GDALGetGeoTransform)                                                                                   \
    X(GDALGetSpatialRef)                                                                                     \
    X(GDALGetMetadata)                                                                                       \
    X(GDALGetRasterBand)                                                                                     \
    X(GDALGetRasterNoDataValue)                                                                              \
    X(GDALGetRasterScale)                                                                                    \
    X(GDALGetRasterOffset)                                                                                   \
    X(GDALGetRasterUnitType)                                                                                 \
    X(GDALGetRasterDataType)                                                                                 \
    X(GDALRasterIOEx)                                                                                        \
    X(GDALGetDriverByName)                                                                                   \
    X(GDALCreate)                                                                                            \
    X(GDALSetGeoTransform)                                                                                   \
    X(GDALSetProjection)                                                                                     \
    X(GDALSetRasterNoDataValue)                                                                              \
    X(GDALRasterIO)                                                                                          \
    X(OSRIsGeographic)                                                                                       \
    X(OSRIsProjected)                                                                                        \
    X(OSRGetName)                                                                                            \
    X(OSRGetAngularUnits)                                                                                    \
    X(CPLSetConfigOption)                                                                                    \
    X(CPLGetLastErrorMsg)                                                                                    \
    X(CPLErrorReset)                                                                                         \
    X(CPLPushErrorHandler)                                                                                   \
    X(CPLPopErrorHandler)                                                                                    \
    X(CPLQuietErrorHandler)

struct GdalLibrary {
    Q_DECLARE_TR_FUNCTIONS(GdalLibrary)

  public:
// NOLINTNEXTLINE(bugprone-macro-parentheses): a member's name, which takes no parentheses
#define EQMAP_GDAL_MEMBER(name) decltype(&::name) name = nullptr;
    EQMAP_GDAL_FUNCTIONS(EQMAP_GDAL_MEMBER)
#undef EQMAP_GDAL_MEMBER

    // The library, loaded and set up on the first call (from any thread; the others wait);
    // nullptr when it cannot be, with the reason in one sentence in `error`.
    static const GdalLibrary* load(QString* error = nullptr);
    // The path it is loaded from, as the build found it.
    static QString path();
    // Whether GDAL is in the process at all (loaded by this or by anything else).
    static bool inProcess();
};
