// The catalogue import in-process: a 100,000-event FDSN text (about 11 MB, newest first as the
// services answer) made in memory, then read, selected and written; the median of repeated runs.
// Beside it, the yardstick of copying the same bytes once. The first run, which finds no memory
// to reuse, is shown apart.
#include "catalogue/Catalogue.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

QByteArray fdsnText(int events) {
    QByteArray text = "#EventID|Time|Latitude|Longitude|Depth/km|Author|Catalog|Contributor|ContributorID|"
                      "MagType|Magnitude|MagAuthor|EventLocationName|EventType\n";
    text.reserve(qsizetype(events) * 120);
    // A fixed linear congruential sequence, so that every run reads the same catalogue.
    quint64 state = 12345;
    const auto next = [&](int range) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return int((state >> 33) % quint64(range));
    };
    static const char* const kPlaces[] = {
        "Near Coast of Honshu, Japan", "Fiji Islands Region", "4km W of Castaic, CA",
        "Off East Coast of Kamchatka", "Southern Alaska",     "Izu Islands, Japan Region"};
    static const char* const kTypes[] = {"mb", "ML", "Mw", "Mww", "md"};
    char line[256];
    for (int k = events; k > 0; --k) {
        const int day = k / 400, second = (k % 400) * 211;
        const int n = std::snprintf(line, sizeof line,
                                    "us%08d|2023-%02d-%02dT%02d:%02d:%02d.%03d|%.4f|%.4f|%.2f|us|us|us|us%"
                                    "08d|%s|%.1f|us|%s|earthquake\n",
                                    k, 1 + day / 28 % 12, 1 + day % 28, second / 3600 % 24, second / 60 % 60,
                                    second % 60, next(1000), next(1800000) / 10000.0 - 90,
                                    next(3600000) / 10000.0 - 180, next(70000) / 100.0, k, kTypes[next(5)],
                                    next(80) / 10.0, kPlaces[next(6)]);
        text.append(line, n);
    }
    return text;
}

} // namespace

int main() {
    const QByteArray text = fdsnText(100000);
    std::vector<double> import, copy;
    qsizetype written = 0, events = 0;
    for (int run = 0; run < 15; ++run) {
        QElapsedTimer timer;
        timer.start();
        const Catalogue::Read r = Catalogue::read(text);
        const Catalogue::Selection s = Catalogue::select(r, {}, Catalogue::Zone::Jst);
        const QByteArray list = Catalogue::write(r, s, Catalogue::Zone::Jst);
        import.push_back(timer.nsecsElapsed() / 1e6);
        written = list.size();
        events = qsizetype(r.events.size());
    }
    // The yardstick after the import's runs, so that its blocks do not take the place of the
    // import's between runs.
    for (int run = 0; run < 15; ++run) {
        QElapsedTimer timer;
        timer.start();
        QByteArray same(text.constData(), text.size());
        copy.push_back(timer.nsecsElapsed() / 1e6);
        if (same.size() != text.size()) return 1;
    }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    std::printf("FDSN text of %lld events, %.1f MB: read + select + write %.1f ms (median of %zu; the first "
                "%.1f ms), %.1f MB written; copying the bytes once %.2f ms\n",
                static_cast<long long>(events), text.size() / 1e6, median(import), import.size(),
                import.front(), written / 1e6, median(copy));
    return events == 100000 ? 0 : 1;
}
