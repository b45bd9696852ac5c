#pragma once
// The price update: a price import definition whose file name is a template
// ("quotes/{SYMBOL}.csv", "https://host/q?s={symbol}&a={FROM}&b={TO}") brings
// every security of the watch list up to date in one run. For each entry the
// template is resolved, the text read from the local file or fetched from
// the web, its lines parsed as the price import parses them, and the days
// not yet on file stored, all of one security's new days or none of them.
//
// The fetch runs on the one thread: it waits in a local event loop, so the
// progress window keeps painting and its Cancel stays live.

#include "frame/RunTalk.h"
#include "transfer/ImportDefinition.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <memory>

class QNetworkAccessManager;
class QTextStream;

inline constexpr int kUpdateTimeLimitMs = 20000;
inline constexpr qint64 kUpdateSizeCap = 50LL * 1024 * 1024;
inline constexpr int kUpdateMaxRedirects = 5;

inline const QString kUpdateCaption = QStringLiteral("Update Prices");
inline const QString kUpdatingPricesFor = QStringLiteral("Updating Prices For: ");
inline const QString kNoTemplateText =
    QStringLiteral("Error, The File Name Of This Import Definition Holds No {SYMBOL} Or {symbol}");

struct TUpdateLimits
{
    int TimeLimitMs = kUpdateTimeLimitMs; // per request, the whole answer
    qint64 SizeCap = kUpdateSizeCap;      // per answer or file
};

// What the run needs from its caller besides the run talk: whether to stop
// (asked after each security) and the line of each security as it ends.
class TUpdateTalk : public TRunTalk
{
public:
    virtual bool cancelled() { return false; }
    virtual void securityDone(const QString &line) { (void)line; }
};

// ---- templates ---------------------------------------------------------------

// A file name holding {SYMBOL} or {symbol}.
bool IsPriceTemplate(const QString &fileName);
// Begins with http:// or https:// (any letter case).
bool IsWebAddress(const QString &text);

// The first day to ask for: the day after the newest stored one (a stored
// date text, YYYYMMDD), or 01/01/1900 for an empty history.
QDate UpdateFirstDay(const QString &newestStored);

struct TPriceSource
{
    QString Location; // a web address or an absolute local path
    bool Web = false;
    QString Problem; // why the template cannot be used for this symbol
};
// Puts the symbol (as it is for {SYMBOL}, lower case for {symbol}) and the
// days, written in `dateForm` (stored form when none), into the template.
// In a web address every inserted text is percent-encoded; a local path
// needs a symbol that may name a file, and "~/" and relative paths are
// taken from the home and the base folder.
TPriceSource ResolvePriceTemplate(const QString &fileTemplate, const QString &symbol, const QString &dateForm,
                                  const QDate &from, const QDate &to);

// A price import definition of the layout most price sites give for download,
// "Date,Open,High,Low,Close,Adj Close,Volume" with ISO dates under one heading
// line, reading `fileName` (usually a template).
TImportSettings DailyCsvSettings(const QString &fileName, const QString &description = QString());

// The symbol of the first watch-list entry, or empty: the import dialog
// previews a template's file for it until the user types another.
QString FirstWatchSymbol();
// The local file a template names for `symbol`, asking from 01/01/1900 to
// today; empty for a web address or a symbol that may not name a file.
QString TemplatePreviewFile(const QString &fileTemplate, const QString &symbol, const QString &dateForm);

// ---- reading ----------------------------------------------------------------

struct TPriceText
{
    QByteArray Text;
    QString Problem; // empty when the whole text was read
};

// Reads a local file whole; a file that changes length while it is read, or
// is larger than the cap, gives a problem and no text.
TPriceText ReadLocalPriceText(const QString &path, qint64 sizeCap);

// Fetches web addresses for one run: one connection pool, no cookies kept,
// the system's proxy settings, certificate errors refused, at most five
// redirects (never from https to http), the limits of TUpdateLimits.
class TPriceFetcher
{
public:
    explicit TPriceFetcher(const TUpdateLimits &limits = {});
    ~TPriceFetcher();
    TPriceText fetch(const QString &address);
    static QByteArray userAgent();

private:
    TUpdateLimits m_limits;
    std::unique_ptr<QNetworkAccessManager> m_manager;
};

// ---- the run ------------------------------------------------------------------

struct TUpdateResult
{
    bool Started = false; // the definition and the watch list were usable
    bool Cancelled = false;
    bool ViewErrorLog = false; // the user asked to see the error log
    int Updated = 0;           // securities that ended without a failure
    int Failed = 0;
    int DaysAdded = 0;
    int DaysOnFile = 0; // days the texts gave that were already stored
};

struct TUpdateOptions
{
    TUpdateLimits Limits;
    // The window closes the run with the information box (asking about the
    // error log); the command line prints the summary itself.
    bool ClosingBox = true;
};

// Loads a price import definition for the run. False, with the error text,
// when the file cannot be read, is of another kind or holds no template.
bool LoadUpdateDefinition(const QString &path, TImportSettings &settings, QString &error);

// The run over Watch.sbl in list order. Progress "Updating Prices For:
// <name>"; each failure one line in Stock.err; Cancel stops after the
// current security.
TUpdateResult RunUpdatePrices(const TImportSettings &settings, TUpdateTalk &talk,
                              const TUpdateOptions &options = {});

// "Prices Updated For N Securities, M Days Added", and when any failed
// ", K Failed, Errors Reported In Error Log" and, as a question, ", View
// Error Log?".
QString UpdateSummaryText(const TUpdateResult &result, bool question);

// The run without windows, for scheduled use, in the workspace the caller
// has set up and locked: one line per security and the summary on `out`.
// Returns 0 when every security was updated, 1 when any failed, 2 when the
// run could not start.
int RunUpdatePricesCommand(const QString &definition, QTextStream &out, const TUpdateLimits &limits = {});
