/*
 * Knows the built-in FDSN event services and turns the name or address a user gives into a service
 * base URL. The kBuiltIn table feeds both builtIn(), which translates each display name, and
 * resolve(), which matches short names case-insensitively before trying the text as a URL.
 * resolve() checks an address step by step and returns one sentence for the user at the first
 * failure. It accepts only an http or https base whose path ends in kServicePath.
 */
#include "fdsn/FdsnServices.h"

#include <QStringList>

namespace {

struct BuiltIn {
    const char16_t* name;
    const char* displayName; // source text of the translation
    const char16_t* baseUrl;
};

// Every service answers format=text; each host is the one its operator publishes for its
// fdsnws-event service, under the standard's path.
constexpr BuiltIn kBuiltIn[] = {
    {u"usgs", QT_TRANSLATE_NOOP("FdsnServices", "USGS (U.S. Geological Survey)"),
     u"https://earthquake.usgs.gov/fdsnws/event/1/"},
    {u"emsc", QT_TRANSLATE_NOOP("FdsnServices", "EMSC (European-Mediterranean Seismological Centre)"),
     u"https://www.seismicportal.eu/fdsnws/event/1/"},
    {u"isc", QT_TRANSLATE_NOOP("FdsnServices", "ISC (International Seismological Centre)"),
     u"https://www.isc.ac.uk/fdsnws/event/1/"},
    {u"iris", QT_TRANSLATE_NOOP("FdsnServices", "IRIS / EarthScope"),
     u"https://service.iris.edu/fdsnws/event/1/"},
    {u"ingv", QT_TRANSLATE_NOOP("FdsnServices", "INGV (Istituto Nazionale di Geofisica e Vulcanologia)"),
     u"https://webservices.ingv.it/fdsnws/event/1/"},
    {u"gfz", QT_TRANSLATE_NOOP("FdsnServices", "GFZ GEOFON (GFZ Helmholtz Centre for Geosciences)"),
     u"https://geofon.gfz-potsdam.de/fdsnws/event/1/"},
};

const QString kServicePath = QStringLiteral("/fdsnws/event/1/");

// The short names in table order, joined with commas, for the error messages that list them.
QString shortNames() {
    QStringList names;
    for (const BuiltIn& service : kBuiltIn)
        names << QString::fromUtf16(service.name);
    return names.join(QLatin1String(", "));
}

} // namespace

QList<FdsnService> FdsnServices::builtIn() {
    QList<FdsnService> services;
    for (const BuiltIn& service : kBuiltIn)
        services.append({QString::fromUtf16(service.name), tr(service.displayName),
                         QUrl(QString::fromUtf16(service.baseUrl))});
    return services;
}

FdsnServiceChoice FdsnServices::resolve(const QString& nameOrUrl) {
    const QString text = nameOrUrl.trimmed();
    if (text.isEmpty())
        return {false,
                {},
                tr("Name a service (%1) or give a service's address ending in %2.")
                    .arg(shortNames(), kServicePath)};
    // Names are matched before any URL parse, so "USGS" or " usgs " gives the built-in address.
    for (const BuiltIn& service : kBuiltIn)
        if (text.compare(QString::fromUtf16(service.name), Qt::CaseInsensitive) == 0)
            return {true, QUrl(QString::fromUtf16(service.baseUrl)), {}};

    QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme();
    // Requiring "://" turns away text of the form host:port, which QUrl can parse with a scheme of
    // its own but which is no web address.
    if (!url.isValid() || scheme.isEmpty() || !text.contains(QLatin1String("://")))
        return {false,
                {},
                tr("\"%1\" is neither a known service (%2) nor a web address.").arg(text, shortNames())};
    if (scheme != QLatin1String("https") && scheme != QLatin1String("http"))
        return {false, {}, tr("\"%1\": a service's address begins with https:// or http://.").arg(text)};
    if (url.host().isEmpty()) return {false, {}, tr("\"%1\" names no host.").arg(text)};
    // A query's address as a browser shows it, with or without its query: its base is the
    // service's.
    if (const QString query = QStringLiteral("query"); url.path().endsWith(kServicePath + query)) {
        url.setPath(url.path().chopped(query.size()));
        url.setQuery(QString());
    }
    if (url.hasQuery() || url.hasFragment() || !url.userInfo().isEmpty())
        return {false,
                {},
                tr("\"%1\": give the service's base address alone, without a query, a fragment or a "
                   "user name.")
                    .arg(text)};

    QString path = url.path();
    // A path ending in /fdsnws/event/1 without its final slash gets it, so that "query" can later
    // be appended to the path.
    if (path.endsWith(kServicePath.chopped(1))) path += u'/';
    if (!path.endsWith(kServicePath))
        return {false,
                {},
                tr("\"%1\" does not end in %2: give the service's base address, as "
                   "https://earthquake.usgs.gov/fdsnws/event/1/.")
                    .arg(text, kServicePath)};
    url.setPath(path);
    return {true, url, {}};
}
