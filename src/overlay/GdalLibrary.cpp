#include "overlay/GdalLibrary.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

#ifndef EQMAP_GDAL_LIBRARY
#error "EQMAP_GDAL_LIBRARY must name the system's GDAL library by its absolute path"
#endif

namespace {

// Whether only root or the user running eqmap can change the file at `path` or any folder on the
// way to it: what is loaded into the process must not be someone else's to replace.
QString unsafeHolder(const QByteArray& path) {
    const uid_t me = ::geteuid();
    QByteArray at = path;
    for (;;) {
        struct stat info {};
        if (::stat(at.constData(), &info) != 0) return QString::fromLocal8Bit(at);
        if ((info.st_uid != 0 && info.st_uid != me) || (info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
            return QString::fromLocal8Bit(at);
        if (at == "/") return {};
        const qsizetype slash = at.lastIndexOf('/');
        at = slash <= 0 ? QByteArray("/") : at.left(slash);
    }
}

struct Loaded {
    GdalLibrary library;
    bool ok = false;
    QString error;
};

Loaded loadOnce() {
    Loaded loaded;
    const QByteArray name = QFile::encodeName(GdalLibrary::path());
    // The file the name leads to, every link resolved, so that what is checked is what is loaded.
    char resolved[PATH_MAX];
    if (!::realpath(name.constData(), resolved)) {
        loaded.error =
            GdalLibrary::tr("GDAL is needed to read a grid, and its library %1 is not on this system "
                            "(%2): install GDAL (on Debian, the package libgdal32).")
                .arg(GdalLibrary::path(), QString::fromLocal8Bit(std::strerror(errno)));
        return loaded;
    }
    if (const QString holder = unsafeHolder(QByteArray(resolved)); !holder.isEmpty()) {
        loaded.error =
            GdalLibrary::tr("GDAL's library %1 was not loaded: %2 may be changed by users other than "
                            "root.")
                .arg(GdalLibrary::path(), holder);
        return loaded;
    }
    // Lazily bound: of GDAL's many functions and those of its hundred libraries, only those called are
    // looked up, which halves the load's time.
    void* handle = ::dlopen(resolved, RTLD_LAZY | RTLD_LOCAL);
    if (!handle) {
        loaded.error = GdalLibrary::tr("GDAL's library %1 could not be loaded: %2")
                           .arg(GdalLibrary::path(), QString::fromLocal8Bit(::dlerror()));
        return loaded;
    }
    // Kept for the life of the process: GDAL keeps threads and state of its own.
    GdalLibrary& g = loaded.library;
    const char* missing = nullptr;
#define EQMAP_GDAL_SYMBOL(fn)                                                                                \
    g.fn = reinterpret_cast<decltype(g.fn)>(::dlsym(handle, #fn));                                           \
    if (!g.fn && !missing) missing = #fn;
    EQMAP_GDAL_FUNCTIONS(EQMAP_GDAL_SYMBOL)
#undef EQMAP_GDAL_SYMBOL
    if (missing) {
        loaded.error =
            GdalLibrary::tr("GDAL's library %1 lacks the function %2: GDAL 3.0 or later is needed.")
                .arg(GdalLibrary::path(), QLatin1String(missing));
        return loaded;
    }
    // Off the network and away from files that a grid names, before any driver is registered:
    // the drivers that fetch from services or describe other files are skipped, and no /vsicurl/
    // address (nor those of the cloud stores, which go through it) is taken.
    g.CPLPushErrorHandler(g.CPLQuietErrorHandler); // GDAL's words on drivers it skips stay off the terminal
    g.CPLSetConfigOption("GDAL_SKIP",
                         "VRT WMS WMTS WCS HTTP EEDA EEDAI PLMOSAIC DAAS OGCAPI STACTA STACIT NGW "
                         "PostGISRaster Rasterlite TileDB ESRIC");
    g.CPLSetConfigOption("CPL_VSIL_CURL_ALLOWED_FILENAME", "/vsicurl/eqmap-takes-no-address");
    g.CPLSetConfigOption("GDAL_VRT_ENABLE_PYTHON", "NO");
    // GDAL keeps the blocks it has read up to 5 % of the memory by default: a figure of the whole
    // Earth from a compressed grid without overviews would keep hundreds of MB of them. A figure
    // reads its window row after row of blocks, which 64 MB hold for grids up to some hundred
    // thousand cells wide.
    g.CPLSetConfigOption("GDAL_CACHEMAX", "64");
    g.GDALAllRegister();
    g.CPLPopErrorHandler();
    loaded.ok = true;
    return loaded;
}

} // namespace

QString GdalLibrary::path() {
    return QStringLiteral(EQMAP_GDAL_LIBRARY);
}

const GdalLibrary* GdalLibrary::load(QString* error) {
    static std::once_flag once;
    static Loaded* loaded = nullptr; // never freed: the library stays loaded
    std::call_once(once, [] { loaded = new Loaded(loadOnce()); });
    if (!loaded->ok) {
        if (error) *error = loaded->error;
        return nullptr;
    }
    return &loaded->library;
}

bool GdalLibrary::inProcess() {
    bool found = false;
    ::dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            const char* name = info->dlpi_name ? std::strrchr(info->dlpi_name, '/') : nullptr;
            if (name && std::strncmp(name + 1, "libgdal.so", 10) == 0) *static_cast<bool*>(data) = true;
            return 0;
        },
        &found);
    return found;
}
