#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QUrl>

// A public FDSN event web service (fdsnws-event 1): its short name as the command line takes it,
// the name the window shows, and the base URL that every query path is added to.
struct FdsnService {
    QString name;        // "usgs", "emsc", ...
    QString displayName; // translated
    QUrl baseUrl;        // https://<host>/fdsnws/event/1/
};

// The base URL of a service, or why the user's words do not name one.
struct FdsnServiceChoice {
    bool ok = false;
    QUrl baseUrl;  // when ok: http(s), ending in /fdsnws/event/1/
    QString error; // when !ok: one sentence for the user
};

class FdsnServices {
    Q_DECLARE_TR_FUNCTIONS(FdsnServices)

  public:
    // The built-in services, the default (USGS) first.
    static QList<FdsnService> builtIn();

    // A built-in service's short name (any case), or a base URL the user typed: http or https,
    // a host, no query or fragment, the path ending in /fdsnws/event/1/ (the final '/' is added
    // when it is missing). The address of a query (…/fdsnws/event/1/query, with or without its
    // query) gives its base. Spaces around the text are ignored.
    static FdsnServiceChoice resolve(const QString& nameOrUrl);
};
