#include "fdsn/FdsnFetch.h"

#include "core/Printable.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The most of a service's own explanation that a message carries: lines, and characters a line.
constexpr int kExplanationLines = 3;
constexpr int kExplanationLineLength = 200;
constexpr int kQuotedLength = 60; // characters of an unexpected answer quoted to the user

QString mimeType(const QString& contentType) {
    return contentType.section(u';', 0, 0).trimmed();
}

// An HTML page says so in its type or its first tag; an XML answer (QuakeML) is not one.
bool looksLikeHtml(const QByteArray& body, const QString& contentType) {
    if (mimeType(contentType).contains(QLatin1String("html"), Qt::CaseInsensitive)) return true;
    const QByteArray start = body.trimmed().left(16).toLower();
    return start.startsWith("<!doctype html") || start.startsWith("<html");
}

// The text of an HTML page's <title>, spaces simplified; empty when it has none.
QString htmlTitle(const QByteArray& page) {
    const QByteArray lower = page.toLower(); // tags in any case; the same offsets as `page`
    const qsizetype at = lower.indexOf("<title");
    const qsizetype start = at < 0 ? -1 : lower.indexOf('>', at);
    if (start < 0) return {};
    qsizetype end = lower.indexOf("</title", start);
    if (end < 0) end = page.size();
    return QString::fromUtf8(page.mid(start + 1, end - start - 1)).simplified().left(kExplanationLineLength);
}

QString htmlPage(const QByteArray& page, const QString& contentType) {
    const QString type = mimeType(contentType);
    const QString title = htmlTitle(page);
    if (type.isEmpty())
        return title.isEmpty() ? FdsnFetch::tr("an HTML page")
                               : FdsnFetch::tr("an HTML page titled \"%1\"").arg(title);
    return title.isEmpty() ? FdsnFetch::tr("an HTML page (%1)").arg(type)
                           : FdsnFetch::tr("an HTML page (%1) titled \"%2\"").arg(type, title);
}

// What arrived instead of FDSN text, in the user's words; empty when it is FDSN text: its first
// line that is not blank is the header, a '#' line naming EventID among '|'-separated columns,
// and it ends with a line end (else it was cut off inside a line).
QString notFdsnText(const QByteArray& body, const QString& contentType) {
    if (body.trimmed().isEmpty()) return FdsnFetch::tr("an empty answer");
    if (looksLikeHtml(body, contentType)) return htmlPage(body, contentType);
    QByteArrayView text(body);
    if (text.startsWith("\xEF\xBB\xBF")) text = text.sliced(3);
    QByteArrayView first;
    while (!text.isEmpty()) {
        const qsizetype end = text.indexOf('\n');
        first = text.first(end < 0 ? text.size() : end).trimmed();
        text = end < 0 ? QByteArrayView() : text.sliced(end + 1);
        if (!first.isEmpty()) break;
    }
    if (!first.startsWith('#') || !first.contains("EventID") || !first.contains('|'))
        return FdsnFetch::tr("text beginning \"%1\"").arg(QString::fromUtf8(first).left(kQuotedLength));
    if (!body.endsWith('\n'))
        return FdsnFetch::tr("an answer that ends inside a line, cut off after %1 bytes").arg(body.size());
    return {};
}

// A service's explanation of an HTTP error: the first few lines of its text (the standard's
// error text begins "Error <code>: <description>", then the details, then "Request:" and the
// query), or an HTML page's title.
QString serviceWords(const QByteArray& body, const QString& contentType) {
    if (looksLikeHtml(body, contentType)) return htmlTitle(body);
    QStringList lines;
    const QList<QByteArray> all = body.split('\n');
    for (const QByteArray& raw : all) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty()) continue;
        if (line.compare(QLatin1String("Request:"), Qt::CaseInsensitive) == 0 ||
            lines.size() == kExplanationLines)
            break;
        lines << line.left(kExplanationLineLength);
    }
    return lines.join(QLatin1String(" / "));
}

// The 'Time' column (the second) of an FDSN text line: ISO 8601 times of one service compare as
// text in time order.
QByteArrayView timeKey(QByteArrayView line) {
    const qsizetype first = line.indexOf('|');
    if (first < 0) return {};
    const QByteArrayView rest = line.sliced(first + 1);
    const qsizetype second = rest.indexOf('|');
    return (second < 0 ? rest : rest.first(second)).trimmed();
}

// What tells an event line apart from every other event of the service: its EventID (the first
// column); without one, its time, latitude and longitude (the second to fourth), the longitude
// taken modulo 360° so that an event on the 180° meridian is one event whichever side gives it.
QByteArray eventKey(QByteArrayView line) {
    QList<QByteArrayView> columns;
    for (QByteArrayView rest = line; columns.size() < 4;) {
        const qsizetype bar = rest.indexOf('|');
        columns << (bar < 0 ? rest : rest.first(bar)).trimmed();
        if (bar < 0) break;
        rest = rest.sliced(bar + 1);
    }
    if (!columns.value(0).isEmpty()) return "id " + columns[0].toByteArray();
    bool latOk = false, lonOk = false;
    const double lat = columns.value(2).toDouble(&latOk);
    double lon = columns.value(3).toDouble(&lonOk);
    if (!latOk || !lonOk) return "line " + line.trimmed().toByteArray(); // only the same line repeats it
    lon = std::fmod(lon, 360.0);
    if (lon <= -180) lon += 360;
    if (lon > 180) lon -= 360;
    return "at " + columns.value(1).toByteArray() + ' ' + QByteArray::number(lat, 'f', 4) + ' ' +
           QByteArray::number(lon == -0.0 ? 0.0 : lon, 'f', 4);
}

// The answers of a query split at 180°, each oldest first, as one answer: the first one's header
// lines, then every event line in time order (an answer's own order kept among equal times),
// each event once however many answers hold it (a service may keep a box loosely, and an event
// on 180° is in both halves), the oldest `limit` of them when `limit` is above 0.
QByteArray joinAnswers(const QByteArrayList& answers, int limit) {
    if (answers.size() == 1) return answers.first();
    QByteArrayList header;
    QList<QByteArrayView> events;
    QSet<QByteArray> seen;
    for (qsizetype i = 0; i < answers.size(); ++i) {
        bool inHeader = true;
        const QByteArray& answer = answers[i];
        for (QByteArrayView rest(answer); !rest.isEmpty();) {
            const qsizetype end = rest.indexOf('\n');
            QByteArrayView line = rest.first(end < 0 ? rest.size() : end);
            rest = end < 0 ? QByteArrayView() : rest.sliced(end + 1);
            if (line.endsWith('\r')) line.chop(1);
            if (line.trimmed().isEmpty()) continue;
            if (inHeader && line.startsWith('#')) {
                if (i == 0) header << line.toByteArray();
                continue;
            }
            inHeader = false;
            if (!seen.contains(eventKey(line))) {
                seen.insert(eventKey(line));
                events << line;
            }
        }
    }
    std::stable_sort(events.begin(), events.end(),
                     [](QByteArrayView a, QByteArrayView b) { return timeKey(a) < timeKey(b); });
    if (limit > 0 && events.size() > limit) events.resize(limit);
    QByteArray joined;
    for (const QByteArray& line : std::as_const(header))
        joined += line + '\n';
    for (QByteArrayView line : std::as_const(events)) {
        joined += line;
        joined += '\n';
    }
    return joined;
}

} // namespace

FdsnFetch::FdsnFetch(FetchSettings settings, QObject* parent)
    : QObject(parent), settings_(std::move(settings)) {
    idle_.setSingleShot(true);
    connect(&idle_, &QTimer::timeout, this, &FdsnFetch::onTimeout);
    deadline_.setSingleShot(true);
    connect(&deadline_, &QTimer::timeout, this, &FdsnFetch::onDeadline);
}

FdsnFetch::~FdsnFetch() {
    dropReply();
}

void FdsnFetch::start(const QList<QUrl>& urls, int limit) {
    dropReply();
    idle_.stop();
    deadline_.start(settings_.deadline);
    pendingStart_ = false;
    urls_ = urls;
    limit_ = limit;
    next_ = 0;
    body_.clear();
    received_ = 0;
    answers_.clear();
    host_ = urls.isEmpty() ? QString() : urls.first().host();
    if (urls.isEmpty()) {
        // Reported from the event loop, as every other end is.
        pendingStart_ = true;
        QTimer::singleShot(0, this, [this] {
            if (pendingStart_)
                finish(ending(FetchResult::Status::NetworkError, tr("there was no query to send")));
        });
        return;
    }
    startNext();
}

void FdsnFetch::cancel() {
    if (isRunning()) finish(ending(FetchResult::Status::Cancelled));
}

FetchResult FdsnFetch::fetch(const QList<QUrl>& urls, const FetchSettings& settings, int limit) {
    FdsnFetch fetcher(settings);
    FetchResult result;
    QEventLoop loop;
    connect(&fetcher, &FdsnFetch::finished, &loop, [&](const FetchResult& ended) {
        result = ended;
        loop.quit();
    });
    fetcher.start(urls, limit);
    loop.exec();
    return result;
}

void FdsnFetch::startNext() {
    QNetworkRequest request(urls_.at(next_++));
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("eqmap/%1").arg(settings_.version));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(settings_.maxRedirects);
    // Accept-Encoding is left to Qt, which then decompresses the answer itself. Qt's check of
    // the ratio of compression stays on: Qt holds what it decompresses whole, whatever the read
    // buffer, so a small answer that inflates without end would take all memory before the limit.
    body_.clear();
    // The answer's room is taken at once, up to the limit: the pages are only used as it grows,
    // and it never has to move (briefly twice its size) on the way.
    body_.reserve(qMax<qint64>(0, settings_.sizeLimit - received_) + kReadBuffer);
    stage_ = FetchResult::Stage::Connecting;
    redirectedTo_.clear();
    reply_ = network_.get(request);
    // Unbounded, the network layer reads ahead as fast as the service sends, and a reply that
    // always has more to come never even says it has: the limit would never be seen.
    reply_->setReadBufferSize(kReadBuffer);
    connect(reply_, &QNetworkReply::readyRead, this, &FdsnFetch::onReadyRead);
    connect(reply_, &QNetworkReply::metaDataChanged, this, &FdsnFetch::onMetaData);
    connect(reply_, &QNetworkReply::requestSent, this, [this] {
        if (stage_ == FetchResult::Stage::Connecting) stage_ = FetchResult::Stage::Asked;
        idle_.start();
    });
    connect(reply_, &QNetworkReply::redirected, this, [this](const QUrl& to) {
        redirectedTo_ = to;
        stage_ = FetchResult::Stage::Connecting;
        idle_.start();
    });
    connect(reply_, &QNetworkReply::finished, this, &FdsnFetch::onFinished);
    idle_.start(settings_.timeout);
}

void FdsnFetch::onReadyRead() {
    idle_.start();
    stage_ = FetchResult::Stage::Receiving;
    body_ += reply_->readAll();
    if (overLimit()) return finish(ending(FetchResult::Status::TooLarge));
    emit progress(received_ + body_.size());
}

void FdsnFetch::onMetaData() {
    idle_.start();
    stage_ = FetchResult::Stage::Receiving;
    // An answer that says beforehand it is too large is not waited for. Compressed or not, the
    // bytes it announces are at most what it decompresses to.
    bool known = false;
    const qint64 announced = reply_->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
    if (known && received_ + announced > settings_.sizeLimit) {
        abortLater_ = true;
        finish(ending(FetchResult::Status::TooLarge));
    }
}

void FdsnFetch::onTimeout() {
    finish(ending(FetchResult::Status::Timeout));
}

void FdsnFetch::onDeadline() {
    if (isRunning()) finish(ending(FetchResult::Status::Deadline));
}

void FdsnFetch::onFinished() {
    idle_.stop();
    body_ += reply_->readAll();
    const QNetworkReply::NetworkError error = reply_->error();
    const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString contentType = reply_->header(QNetworkRequest::ContentTypeHeader).toString();
    const QString location = QString::fromUtf8(reply_->rawHeader("Location")).trimmed();
    const QByteArray encoding = reply_->rawHeader("Content-Encoding").trimmed();
    const QString reason = reply_->errorString();
    const QUrl redirectedTo = redirectedTo_;
    dropReply();

    using Status = FetchResult::Status;
    if (overLimit()) return finish(ending(Status::TooLarge));
    if (error == QNetworkReply::TooManyRedirectsError)
        return finish(ending(
            Status::NetworkError,
            tr("the query was redirected too often (more than %1 times)").arg(settings_.maxRedirects)));
    if (error == QNetworkReply::InsecureRedirectError)
        return finish(ending(Status::NetworkError,
                             tr("the query was redirected from https to plain http, which is not followed")));
    if (status >= 300 && status < 400 && error != QNetworkReply::NoError) {
        // A redirect that was not or could not be followed. The status is the redirect's, whatever
        // went wrong after it.
        if (location.isEmpty() && redirectedTo.isEmpty())
            return finish(
                ending(Status::NetworkError,
                       tr("the service redirected the query (HTTP %1) without saying where to").arg(status)));
        if (error == QNetworkReply::ProtocolUnknownError)
            return finish(ending(Status::NetworkError,
                                 tr("the service redirected the query to \"%1\", which is not followed: "
                                    "only http and https addresses are")
                                     .arg(location.left(kExplanationLineLength))));
        const QString target = redirectedTo.isEmpty() ? location : redirectedTo.toDisplayString();
        return finish(ending(Status::NetworkError, tr("the query was redirected to %1, which failed: %2")
                                                       .arg(target.left(kExplanationLineLength), reason)));
    }
    if (status >= 100 && status < 200)
        return finish(
            ending(Status::NetworkError,
                   tr("the service sent an interim answer (HTTP %1) and no answer after it").arg(status)));
    if (status == 0) // no HTTP answer at all: name, connection, TLS
        return finish(ending(Status::NetworkError, reason));
    if (status >= 200 && status < 300 && status != 204) {
        if (error != QNetworkReply::NoError && !encoding.isEmpty() && encoding != "identity")
            return finish(ending(Status::NotFdsnText,
                                 tr("an answer compressed with %1 that could not be decompressed after %2 "
                                    "bytes: damaged, cut off, or inflating far beyond what was sent")
                                     .arg(QString::fromLatin1(encoding).left(kQuotedLength))
                                     .arg(body_.size())));
        if (error != QNetworkReply::NoError)
            return finish(ending(Status::NotFdsnText,
                                 tr("an answer cut off after %1 bytes (%2)").arg(body_.size()).arg(reason)));
        const QString what = notFdsnText(body_, contentType);
        if (!what.isEmpty()) return finish(ending(Status::NotFdsnText, what));
        body_.squeeze(); // the room kept for the largest answer goes back
        answers_ << body_;
    } else if (status >= 400 && status < 600) {
        FetchResult refused = ending(Status::ServiceError, serviceWords(body_, contentType));
        refused.httpStatus = status;
        return finish(refused);
    } else if (status != 204) {
        return finish(ending(Status::NotFdsnText,
                             tr("an answer of HTTP status %1, which means nothing here").arg(status)));
    }
    received_ += body_.size();
    body_.clear();

    if (next_ < urls_.size()) return startNext();
    if (answers_.isEmpty()) return finish(ending(Status::NoEvents));
    FetchResult done = ending(Status::Ok);
    done.bytes = joinAnswers(answers_, limit_);
    answers_.clear();
    finish(done);
}

void FdsnFetch::dropReply() {
    if (!reply_) return;
    QNetworkReply* reply = std::exchange(reply_, nullptr);
    reply->disconnect(this);
    if (std::exchange(abortLater_, false)) {
        // Aborted from within its own metaDataChanged, Qt's HTTP reply reports its error twice
        // (and warns): it is aborted as soon as control is back in the event loop.
        QMetaObject::invokeMethod(
            reply,
            [reply] {
                reply->abort();
                reply->deleteLater();
            },
            Qt::QueuedConnection);
        return;
    }
    reply->abort();
    reply->deleteLater();
}

FetchResult FdsnFetch::ending(FetchResult::Status status, const QString& detail) const {
    FetchResult result;
    result.status = status;
    result.host = host_;
    // The detail may quote the service, its headers or an address: shown, never acted on.
    result.detail = Printable::text(detail);
    result.timeout = settings_.timeout;
    result.stage = stage_;
    result.received = received_ + body_.size();
    result.deadline = settings_.deadline;
    result.sizeLimit = settings_.sizeLimit;
    return result;
}

void FdsnFetch::finish(const FetchResult& result) {
    idle_.stop();
    deadline_.stop();
    dropReply();
    pendingStart_ = false;
    body_.clear();
    answers_.clear();
    emit finished(result);
}
