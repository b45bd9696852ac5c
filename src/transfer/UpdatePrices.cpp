/*
 * Brings the price history of each watch list security up to date from a file-name template
 * holding {SYMBOL} or {symbol}, and optionally {FROM} and {TO}. RunUpdatePrices reads the whole
 * watch list first. For each symbol, TUpdateRun resolves the template over the range from the day
 * after the newest stored date to today. It reads the text from a local file, or through
 * TPriceFetcher's HTTP request under a time and size cap, parses the lines with TPriceLineParser,
 * and stores only dates not yet on file, either by appending or by replacing the file with a
 * merged image. Failures are logged per security and summed in the result, and
 * RunUpdatePricesCommand drives the same run from the command line and turns the result into an
 * exit code.
 */
#include "transfer/UpdatePrices.h"

#include "frame/Clock.h"
#include "frame/IoError.h"
#include "frame/StdUnitDates.h"
#include "frame/StdUnitFields.h"
#include "frame/StdUnitFiles.h"
#include "frame/Stockcfg.h"
#include "frame/SymbolChecks.h"
#include "records/Database.h"
#include "records/WatchBase.h"
#include "transfer/ImportRun.h"

#include <QBuffer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTemporaryFile>
#include <QTextStream>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#ifndef QV_VERSION
// Goes into the User-Agent text of every request.
#define QV_VERSION "0"
#endif

namespace {

// Both placeholders take the symbol: the upper one as the watch list holds it, the lower one
// lower-cased.
const QString kSymbolUpper = QStringLiteral("{SYMBOL}");
const QString kSymbolLower = QStringLiteral("{symbol}");

// Keeps nothing: a price server has no business following the user around.
class TNoCookies : public QNetworkCookieJar
{
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    QList<QNetworkCookie> cookiesForUrl(const QUrl &) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie> &, const QUrl &) override { return false; }
};

QString sizeText(qint64 cap)
{
    // Whole mebibytes show as MB: a cap of 5 * 1024 * 1024 reads "5 MB", and a cap of 1000 reads
    // "1000 Bytes".
    return cap % (1024 * 1024) == 0 ? QStringLiteral("%1 MB").arg(cap / (1024 * 1024))
                                    : QStringLiteral("%1 Bytes").arg(cap);
}

QString dayText(const QDate &day, const QString &dateForm)
{
    const QString stored = DateToStoredText(day);
    // An empty date form leaves the stored YYYYMMDD text as it is.
    return dateForm.isEmpty() ? stored : ConvertDate(kFormYYYYMMDD, dateForm, stored);
}

// Hands each line of `text` after `skip` lines to `visit`, without its line
// end, through the program's capped line reader: a line longer than the cap
// is not handed out but counted in `tooLong`.
template <class Visit> void forEachCappedLine(const QByteArray &text, int skip, int &tooLong, Visit visit)
{
    QBuffer buffer;
    buffer.setData(text);
    buffer.open(QIODevice::ReadOnly);
    TTextLineReader reader(buffer);
    // The reader's line numbers count the skipped lines too, so a long line among the skipped ones
    // is not counted.
    reader.setLongLineHandler([&tooLong, skip](int lineNumber) {
        if (lineNumber > skip)
            ++tooLong;
    });
    QString line;
    while (reader.next(line)) {
        if (reader.lineNumber() > skip)
            visit(line);
    }
}

// One security's part of the run.
struct TSecurityOutcome
{
    QString Problem; // empty: updated
    // Added is the number of days written; OnFile is the number of the text's days already stored.
    int Added = 0;
    int OnFile = 0;
};

class TUpdateRun
{
public:
    // m_settings is a reference, so the settings must outlive the run. One fetcher, and so one
    // network manager, serves every security.
    TUpdateRun(const TImportSettings &settings, const TUpdateLimits &limits)
        : m_settings(settings), m_parser(settings), m_fetcher(limits), m_limits(limits)
    {
    }
    TSecurityOutcome update(const QString &symbol);

private:
    TPriceText readText(const TPriceSource &source, QString &fixedPath,
                        std::unique_ptr<QTemporaryFile> &temp);

    const TImportSettings &m_settings;
    TPriceLineParser m_parser;
    TPriceFetcher m_fetcher;
    TUpdateLimits m_limits;
};

TPriceText TUpdateRun::readText(const TPriceSource &source, QString &fixedPath,
                                std::unique_ptr<QTemporaryFile> &temp)
{
    // For a local source, the same path is what CountFields reads for the fixed layout.
    if (!source.Web) {
        fixedPath = source.Location;
        return ReadLocalPriceText(source.Location, m_limits.SizeCap);
    }
    TPriceText text = m_fetcher.fetch(source.Location);
    // The fixed-length layout finds its columns in a file; an answer gets one.
    if (text.Problem.isEmpty() && m_settings.layoutName() == kLayoutFixed) {
        // The temporary file lives in the caller's pointer until update has counted its columns;
        // QTemporaryFile removes the file when that pointer releases it.
        temp = std::make_unique<QTemporaryFile>();
        // A short write or a failed flush leaves the columns uncountable, so the security fails
        // here instead.
        if (temp->open() && temp->write(text.Text) == text.Text.size() && temp->flush())
            fixedPath = temp->fileName();
        else
            text.Problem = QStringLiteral("Could Not Write A Temporary Copy Of The Answer");
    }
    return text;
}

TSecurityOutcome TUpdateRun::update(const QString &symbol)
{
    TSecurityOutcome out;
    if (!SymbolProblem(symbol).isEmpty()) {
        out.Problem = QStringLiteral("Not A Valid Symbol");
        return out;
    }
    // A history is made only when there are days to store: a symbol whose
    // text never comes leaves no empty price file behind.
    const QString stkPath = PriceFilePath(symbol);
    // Stays null until the file is opened, so a new symbol opens its file only once a fresh day is
    // found.
    std::unique_ptr<TDataBase> prices;
    const auto openPrices = [&] {
        prices = std::make_unique<TDataBase>(stkPath);
        if (!prices->IsWritable())
            out.Problem = prices->WriteFailureText();
        return out.Problem.isEmpty();
    };
    QByteArray image;
    if (QFileInfo::exists(stkPath)) {
        if (!openPrices())
            return out;
        if (!prices->StoredImage(image)) {
            out.Problem = CannotReadFileMessage(stkPath);
            return out;
        }
    }
    // The stored image is an array of TPriceRecord, so dividing its size gives the record count.
    const int stored = int(image.size() / qsizetype(sizeof(TPriceRecord)));
    std::vector<QString> keys;
    keys.reserve(size_t(stored));
    for (int i = 0; i < stored; ++i) {
        // The key is the record's counted date text, read as the record.
        TPriceRecord rec;
        std::memcpy(static_cast<void *>(&rec), image.constData() + qsizetype(i) * qsizetype(sizeof rec), sizeof rec);
        // keys follows file order. The binary_search and keys.back() below take the file to be in
        // date order, oldest first.
        keys.push_back(rec.Date.text());
    }

    const TPriceSource source =
        ResolvePriceTemplate(m_settings.FileName, symbol, m_settings.dateFormName(),
                             UpdateFirstDay(keys.empty() ? QString() : keys.back()), Clock::Today());
    if (!source.Problem.isEmpty()) {
        out.Problem = source.Problem;
        return out;
    }
    QString fixedPath;
    std::unique_ptr<QTemporaryFile> temp;
    const TPriceText text = readText(source, fixedPath, temp);
    if (!text.Problem.isEmpty()) {
        out.Problem = text.Problem;
        return out;
    }
    // Counting the columns of this text's own file sets the table CutField uses for the fixed
    // layout, before any line is parsed.
    if (m_settings.layoutName() == kLayoutFixed)
        CountFields(fixedPath, kLayoutFixed, m_settings.LinesToSkip);

    std::map<QString, TPriceRecord> lines; // date order, whatever order the text has
    int tooLong = 0;
    forEachCappedLine(text.Text, m_settings.LinesToSkip, tooLong, [&](const QString &line) {
        TPriceRecord rec;
        if (m_parser.parse(line, rec))
            lines.emplace(rec.Date.text(), rec); // the first line of a date wins
    });
    // The count is logged once per security, after the whole text has been read.
    if (tooLong > 0)
        LogError(
            QStringLiteral("%1 %2 Lines Longer Than 64 KiB Skipped").arg(PadRight(symbol, 7)).arg(tooLong));
    // Also reached when every line was too long or had no storable date.
    if (lines.empty()) {
        out.Problem = QStringLiteral("No Valid Line In ") + source.Location;
        return out;
    }
    std::vector<TPriceRecord *> fresh;
    for (auto &[date, rec] : lines) {
        // Each day of the text is either counted as on file or kept for writing. Both sequences
        // are in date order: keys from the file, lines from the map.
        if (std::binary_search(keys.begin(), keys.end(), date))
            ++out.OnFile;
        else
            fresh.push_back(&rec);
    }
    // Nothing new is still a success with 0 days added, and a symbol without a history gets no
    // file.
    if (fresh.empty())
        return out;
    if (!prices && !openPrices())
        return out;
    // Since fresh is in date order, a first fresh day newer than the newest stored day means every
    // fresh day is newer.
    if (keys.empty() || fresh.front()->Date.text() > keys.back()) {
        // The usual case, days newer than the history: appended, as every
        // other new day is, with no journal and no flush. A write the disk
        // refuses takes back the days this run appended, so a security gets
        // all of its days or none.
        int appended = 0;
        for (TPriceRecord *rec : fresh) {
            if (!prices->Insert(*rec))
                break;
            ++appended;
        }
        if (appended < int(fresh.size())) {
            out.Problem = prices->WriteFailureText();
            // Deletes from the end as many records as were inserted.
            for (; appended > 0; --appended)
                prices->Delete(prices->LastIndex());
            return out;
        }
    } else {
        // Days between stored ones: the stored records keep their bytes, the
        // new days go between them in date order, and the file is replaced
        // whole, so it ends with all of them or as it was.
        QByteArray merged;
        merged.reserve(image.size() + qsizetype(fresh.size() * sizeof(TPriceRecord)));
        size_t next = 0;
        // Merges the two sorted runs, and i == stored flushes whatever is left of fresh. With K1
        // and K3 stored and fresh F2 and F4 (K1 < F2 < K3 < F4), the loop writes K1, then F2 and
        // K3, then F4.
        for (int i = 0; i <= stored; ++i) {
            while (next < fresh.size() && (i == stored || fresh[next]->Date.text() < keys[size_t(i)]))
                prices->AppendImage(merged, *fresh[next++]);
            if (i < stored)
                merged.append(image.constData() + qsizetype(i) * qsizetype(sizeof(TPriceRecord)),
                              qsizetype(sizeof(TPriceRecord)));
        }
        if (!prices->ReplaceAll(merged)) {
            out.Problem = prices->WriteFailureText();
            return out;
        }
    }
    // Reached only when every fresh day was written, by either path.
    out.Added = int(fresh.size());
    return out;
}

QString securityLine(const QString &symbol, const TSecurityOutcome &outcome)
{
    // A success reads, for example, "ABC: 4 Days Added, 2 Already On File".
    if (!outcome.Problem.isEmpty())
        return QStringLiteral("%1: Failed, %2").arg(symbol, outcome.Problem);
    QString line = QStringLiteral("%1: %2 Days Added").arg(symbol).arg(outcome.Added);
    if (outcome.OnFile > 0)
        line += QStringLiteral(", %1 Already On File").arg(outcome.OnFile);
    return line;
}

} // namespace

// ---- templates ---------------------------------------------------------------

bool IsPriceTemplate(const QString &fileName)
{
    // The match is case-sensitive, so {Symbol} matches neither placeholder.
    return fileName.contains(kSymbolUpper) || fileName.contains(kSymbolLower);
}

bool IsWebAddress(const QString &text)
{
    return text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

QDate UpdateFirstDay(const QString &newestStored)
{
    const QDate newest = StoredTextToDate(newestStored);
    // An empty or unreadable newest date starts the range at 1900-01-01, which asks for the whole
    // history.
    return newest.isValid() ? newest.addDays(1) : QDate(1900, 1, 1);
}

TPriceSource ResolvePriceTemplate(const QString &fileTemplate, const QString &symbol, const QString &dateForm,
                                  const QDate &from, const QDate &to)
{
    TPriceSource source;
    source.Web = IsWebAddress(fileTemplate);
    QString upper = symbol;
    QString lower = symbol.toLower();
    QString first = dayText(from, dateForm);
    QString last = dayText(to, dateForm);
    if (source.Web) {
        // Whatever a symbol holds ("BRK.B", "^DJI", "A&B") must stay one
        // value of the address.
        const auto encode = [](const QString &s) { return QString::fromLatin1(QUrl::toPercentEncoding(s)); };
        // Encoding also turns braces into %7B and %7D, so a replaced value cannot bring in a
        // placeholder that a later replace would fill.
        upper = encode(upper);
        lower = encode(lower);
        first = encode(first);
        last = encode(last);
    } else if (const QString problem = SymbolProblem(symbol); !problem.isEmpty()) {
        source.Problem = QStringLiteral("Not A Valid Symbol For A File Name");
        return source;
    }
    QString location = fileTemplate;
    // The replaces run in this order and are case-sensitive; {FROM} and {TO} have no lower-case
    // form.
    location.replace(kSymbolUpper, upper)
        .replace(kSymbolLower, lower)
        .replace(QLatin1String("{FROM}"), first)
        .replace(QLatin1String("{TO}"), last);
    if (!source.Web) {
        // Only a leading "~/" is expanded; any other relative path is taken from BaseFolder().
        if (location.startsWith(QLatin1String("~/")))
            location = QDir::homePath() + location.mid(1);
        else if (QFileInfo(location).isRelative())
            location = WithBackslash(BaseFolder()) + location;
    }
    source.Location = location;
    return source;
}

TImportSettings DailyCsvSettings(const QString &fileName, const QString &description)
{
    TImportSettings s;
    s.Description = description;
    s.KindTag = ImportKindInfo(TImportKind::Prices).Tag;
    s.FileName = fileName;
    // Layout and date form are stored as indexes into their name lists.
    s.Layout = int(TextLayoutNames().indexOf(kLayoutComma));
    s.DateForm = int(DateFormNames().indexOf(kFormYYYY_MM_DD));
    // One header line is skipped.
    s.LinesToSkip = 1;
    s.FieldRows = ImportKindInfo(TImportKind::Prices).FieldRows;
    // Date, High, Low, Close and Volume; Open and Adj Close are not stored.
    for (const int field : {1, 3, 4, 5, 7})
        s.Assignments << kImportFieldPrefix + QString::number(field);
    return s;
}

QString FirstWatchSymbol()
{
    TWatchDatabase watch(WatchListPath(), TOpenMode::ReadOnly);
    if (watch.RecordCount() == 0)
        return {};
    TListRecord first;
    watch.ReadAt(first, 0);
    // An empty list or a failed read gives an empty symbol.
    return watch.Status() & (IoError | Boundary) ? QString() : first.FileName.text();
}

QString TemplatePreviewFile(const QString &fileTemplate, const QString &symbol, const QString &dateForm)
{
    // Web templates and an empty symbol give no preview path. A local template resolves over the
    // full range, from 1900-01-01 to today.
    if (IsWebAddress(fileTemplate) || symbol.isEmpty())
        return {};
    const TPriceSource source =
        ResolvePriceTemplate(fileTemplate, symbol, dateForm, UpdateFirstDay(QString()), Clock::Today());
    return source.Problem.isEmpty() ? source.Location : QString();
}

// ---- reading ----------------------------------------------------------------

TPriceText ReadLocalPriceText(const QString &path, qint64 sizeCap)
{
    TPriceText out;
    QFile file(path);
    // Existence is tested apart from opening, so a missing file and an unopenable one give
    // different messages.
    if (!QFileInfo::exists(path)) {
        out.Problem = QStringLiteral("No Such File ") + path;
        return out;
    }
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly)) {
        out.Problem = QStringLiteral("Could Not Open ") + path;
        return out;
    }
    const qint64 size = file.size();
    if (size > sizeCap) {
        out.Problem = QStringLiteral("File Larger Than %1: %2").arg(sizeText(sizeCap), path);
        return out;
    }
    // Reading one byte past the cap lets a file that grew since size() show up as a length
    // mismatch below.
    out.Text = file.read(sizeCap + 1);
    // A file still being written (a download in progress) is not taken in part.
    if (out.Text.size() != size || file.size() != size) {
        out.Text.clear();
        out.Problem = QStringLiteral("File Cut Short Or Changed While Read: ") + path;
    }
    return out;
}

TPriceFetcher::TPriceFetcher(const TUpdateLimits &limits)
    : m_limits(limits), m_manager(std::make_unique<QNetworkAccessManager>())
{
    // This is a static, process-wide Qt setting: every QNetworkAccessManager uses the system proxy
    // from now on.
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    // The jar is parented to the manager, which deletes it.
    m_manager->setCookieJar(new TNoCookies(m_manager.get()));
    // This policy follows a redirect unless it goes from https to http.
    m_manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

TPriceFetcher::~TPriceFetcher() = default;

QByteArray TPriceFetcher::userAgent()
{
    return QByteArrayLiteral("TheQuorvane/" QV_VERSION);
}

TPriceText TPriceFetcher::fetch(const QString &address)
{
    TPriceText out;
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) {
        out.Problem = QStringLiteral("Not A Valid Web Address: ") + address;
        return out;
    }
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, userAgent());
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // The redirect policy and the redirect limit are set on each request as well as on the
    // manager.
    request.setMaximumRedirectsAllowed(kUpdateMaxRedirects);
    // Cookies are neither loaded nor saved for this request, and the answer is not saved to a
    // cache.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);

    QNetworkReply *reply = m_manager->get(request);
    bool timedOut = false;
    bool tooLarge = false;
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    // abort() makes the reply finish, and finishing quits the loop below.
    QObject::connect(&limit, &QTimer::timeout, reply, [&] {
        timedOut = true;
        reply->abort();
    });
    const auto overCap = [&] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        // Too large when the announced Content-Length is over the cap, or when the bytes kept plus
        // those waiting would be. With a cap of 1000, 900 bytes kept and 200 waiting, the reply is
        // aborted.
        return (length.isValid() && length.toLongLong() > m_limits.SizeCap) ||
               out.Text.size() + reply->bytesAvailable() > m_limits.SizeCap;
    };
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
        if (overCap()) {
            tooLarge = true;
            reply->abort();
            return;
        }
        out.Text += reply->readAll();
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    limit.start(m_limits.TimeLimitMs);
    // A reply that has already finished will not emit finished again, so the loop would never
    // quit.
    if (!reply->isFinished())
        loop.exec();
    limit.stop();
    // Bytes still waiting after the loop ends are taken here, under the same cap.
    if (!timedOut && !tooLarge && reply->bytesAvailable() > 0) {
        if (overCap())
            tooLarge = true;
        else
            out.Text += reply->readAll();
    }

    // Everything needed from the reply is read before it is deleted.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    const QNetworkReply::NetworkError error = reply->error();
    const QString errorText = reply->errorString();
    delete reply;

    // The first match wins: a timeout or the cap is named before redirects, the HTTP status, a
    // wrong length and any other network error. A status of 0, when no HTTP status came, passes
    // the status test. A limit of 30000 ms reads "30 Seconds".
    if (timedOut)
        out.Problem =
            QStringLiteral("No Complete Answer Within %1 Seconds").arg(m_limits.TimeLimitMs / 1000.0);
    else if (tooLarge)
        out.Problem = QStringLiteral("Answer Larger Than %1").arg(sizeText(m_limits.SizeCap));
    else if (error == QNetworkReply::TooManyRedirectsError)
        out.Problem = QStringLiteral("More Than %1 Redirects").arg(kUpdateMaxRedirects);
    else if (status >= 300)
        out.Problem = QStringLiteral("HTTP Status %1").arg(status);
    else if (length.isValid() && length.toLongLong() != out.Text.size())
        out.Problem =
            QStringLiteral("Answer Cut Short (%1 Of %2 Bytes)").arg(out.Text.size()).arg(length.toLongLong());
    else if (error != QNetworkReply::NoError)
        out.Problem = errorText;
    // A failed answer keeps no text, so no partial data is parsed.
    if (!out.Problem.isEmpty()) {
        out.Problem += QStringLiteral(": ") + address;
        out.Text.clear();
    }
    return out;
}

// ---- the run ------------------------------------------------------------------

bool LoadUpdateDefinition(const QString &path, TImportSettings &settings, QString &error)
{
    const TImportKindInfo &info = ImportKindInfo(TImportKind::Prices);
    TImportDefinition definition;
    QString ioError;
    const TDefinitionLoad loaded = LoadImportDefinition(path, info.Tag, definition, &ioError);
    // DefinitionLoadMessage turns the load result and its I/O text into the message.
    if (loaded != TDefinitionLoad::Loaded) {
        error = DefinitionLoadMessage(loaded, ioError);
        return false;
    }
    settings = SettingsFromDefinition(definition, info.FieldRows);
    // A definition whose file name has no symbol placeholder cannot name one file per security.
    if (!IsPriceTemplate(settings.FileName)) {
        error = kNoTemplateText;
        return false;
    }
    return true;
}

TUpdateResult RunUpdatePrices(const TImportSettings &settings, TUpdateTalk &talk,
                              const TUpdateOptions &options)
{
    TUpdateResult result;
    if (!IsPriceTemplate(settings.FileName)) {
        talk.error(kNoTemplateText);
        return result;
    }
    TWatchDatabase watch(WatchListPath(), TOpenMode::ReadOnly);
    if (!watch.IsOpen()) {
        talk.error(CannotReadFileMessage(WatchListPath()));
        return result;
    }
    // The list is read first: nothing in the run changes it, and a list that
    // cannot be read whole is not half-worked.
    struct TEntry
    {
        QString Symbol, Name;
    };
    std::vector<TEntry> entries;
    TListRecord rec;
    for (int i = 0; i < watch.RecordCount(); ++i) {
        watch.ReadAt(rec, i);
        // A failed read ends the run before any security is touched, and Started stays false.
        if (watch.Status() & (IoError | Boundary)) {
            talk.error(CannotReadFileMessage(WatchListPath()));
            return result;
        }
        entries.push_back({rec.FileName.text(), rec.Name.text()});
    }
    // Started marks that the whole list was read and the per-security loop begins.
    result.Started = true;
    TUpdateRun run(settings, options.Limits);
    try {
        for (const TEntry &entry : entries) {
            talk.progress(kUpdatingPricesFor + entry.Name);
            const TSecurityOutcome outcome = run.update(entry.Symbol);
            if (outcome.Problem.isEmpty()) {
                ++result.Updated;
                result.DaysAdded += outcome.Added;
                result.DaysOnFile += outcome.OnFile;
            } else {
                ++result.Failed;
                // The symbol is padded to 7 and the name to 40, so the log's columns line up.
                LogError(QStringLiteral("Update Prices: %1 %2 Not Updated, %3")
                             .arg(PadRight(entry.Symbol, 7), PadRight(entry.Name, 40), outcome.Problem));
            }
            talk.securityDone(securityLine(entry.Symbol, outcome));
            // Cancel is checked after each security, so the current one always finishes.
            if (talk.cancelled()) {
                result.Cancelled = true;
                break;
            }
        }
    } catch (const EInOutError &e) {
        // The error log itself could not be written: say so rather than
        // claim failures are in it.
        talk.error(e.message());
        // Started false tells the caller that the run did not complete; the command line turns it
        // into exit code 2.
        result.Started = false;
        return result;
    }
    if (!options.ClosingBox)
        return result;
    // With failures, the box asks whether to open the error log, and the answer is kept in
    // ViewErrorLog.
    if (result.Failed > 0)
        result.ViewErrorLog = talk.askYesNoInformation(UpdateSummaryText(result, true));
    else
        talk.information(UpdateSummaryText(result, false));
    return result;
}

QString UpdateSummaryText(const TUpdateResult &result, bool question)
{
    // Updated 3, DaysAdded 10 and Failed 1, with question set, give "Prices Updated For 3
    // Securities, 10 Days Added, 1 Failed, Errors Reported In Error Log, View Error Log?".
    QString text = QStringLiteral("Prices Updated For %1 Securities, %2 Days Added")
                       .arg(result.Updated)
                       .arg(result.DaysAdded);
    if (result.Failed > 0) {
        text += QStringLiteral(", %1 Failed, Errors Reported In Error Log").arg(result.Failed);
        if (question)
            text += QStringLiteral(", View Error Log?");
    }
    return text;
}

namespace {

// The command line's talk: everything goes to standard output as text.
class TCommandTalk : public TUpdateTalk
{
public:
    explicit TCommandTalk(QTextStream &out) : m_out(out) {}
    // Progress is dropped and every question is answered no, so the run never waits for input.
    void progress(const QString &) override {}
    void error(const QString &text) override { say(text); }
    void warning(const QString &text) override { say(text); }
    void information(const QString &text) override { say(text); }
    bool askYesNo(const QString &) override { return false; }
    bool askYesNoWarning(const QString &) override { return false; }
    bool askYesNoInformation(const QString &) override { return false; }
    void securityDone(const QString &line) override { say(line); }
    void say(const QString &text)
    {
        // Flushed after each line, so the output appears as each security finishes.
        m_out << text << '\n';
        m_out.flush();
    }

private:
    QTextStream &m_out;
};

} // namespace

int RunUpdatePricesCommand(const QString &definition, QTextStream &out, const TUpdateLimits &limits)
{
    TCommandTalk talk(out);
    TImportSettings settings;
    QString error;
    // Exit codes: 2 when the definition or the watch list fails, 1 when any security failed, 0
    // otherwise.
    if (!LoadUpdateDefinition(definition, settings, error)) {
        // An empty error text falls back to kCannotOpenDefinition.
        talk.say(error.isEmpty() ? kCannotOpenDefinition : error);
        return 2;
    }
    TUpdateOptions options;
    options.Limits = limits;
    // With no closing box, the summary is printed below instead.
    options.ClosingBox = false;
    const TUpdateResult result = RunUpdatePrices(settings, talk, options);
    if (!result.Started)
        return 2;
    talk.say(UpdateSummaryText(result, false));
    return result.Failed > 0 ? 1 : 0;
}
