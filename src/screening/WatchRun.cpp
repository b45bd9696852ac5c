/*
 * Runs every stored screening function against every watch-list security and reports each pass.
 * RunWatch first reads and prepares all functions from the scan file and works out how many
 * trailing price records they need. It then walks the watch list by index, loads that much of each
 * security's history and evaluates each function. Status, errors and pass lines go to the sink,
 * and stock or graph windows open within the configured limit; any read or evaluation error stops
 * the run. The remaining functions build and parse result lines and captions, find note files and
 * web addresses for summaries, and route summary and graph opening through callbacks installed by
 * SetWatchOpeners.
 */
#include "screening/WatchRun.h"

#include "frame/StdUnitFiles.h"
#include "records/Database.h"
#include "records/SblBase.h"
#include "records/WatchBase.h"
#include "screening/FunctionEdit.h"

#include <QFile>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

// FunctionNumber values whose history needs get special handling below; any other non-zero
// function number not skipped there needs one record.
enum { fnAverage = 2, fnLowest = 3, fnHighest = 4, fnStarting = 5, fnStdDev = 6, fnAbs = 7, fnValue = 8 };

// Reads the token at i as a whole number. Past the end of the list, or when the token is not a
// number, it gives -1.
int wholeAt(const QStringList &tokens, qsizetype i)
{
    int32_t v = 0;
    if (i < tokens.size() && ReadWholeNumber(tokens[i], v))
        return v;
    return -1; // not a whole number: the function gives 0 and reads nothing more
}

// True when the expression calls a function whose reach RunWatch sets from the statistics options
// rather than from the expression's own day counts.
bool usesWindow(const QString &expression)
{
    for (const QString &token : TokenizeExpression(expression)) {
        const int f = FunctionNumber(token);
        if (f == fnLowest || f == fnHighest || f == fnStarting)
            return true;
    }
    return false;
}

// A row fails without evaluation when the history is shorter than it needs, or when the prices are
// damaged and the row compares figures rather than text.
bool rowVerdict(const TPreparedRow &row, const QString &symbol, TPriceSeries &prices, int records,
                bool damaged)
{
    if (row.RecordsNeeded > records)
        return false;
    if (damaged && !row.TextSide)
        return false;
    return EvaluateCondition(row.Text, symbol, prices);
}

// Restores the position of a watch list someone else keeps open.
class TPositionKeeper
{
public:
    // Saves the current index on construction and puts it back on destruction, so early returns
    // restore it too.
    explicit TPositionKeeper(TWatchDatabase &watch) : m_watch(watch), m_index(watch.CurrentIndex()) {}
    ~TPositionKeeper() { m_watch.SetCurrentIndex(m_index); }

private:
    TWatchDatabase &m_watch;
    int m_index;
};

// Clears the status panels on every way out of the run.
class TStatusClearer
{
public:
    // Blanks the status on destruction, which covers each early return as well as the normal end.
    explicit TStatusClearer(TWatchRunSink &sink) : m_sink(sink) {}
    ~TStatusClearer() { m_sink.status(QString(), QString()); }

private:
    TWatchRunSink &m_sink;
};

// Opens the symbol file read-only on each call and looks up the upper-cased symbol. An empty
// symbol, an empty file or a missing record gives an empty address.
QString webAddressOf(const QString &symbol)
{
    if (symbol.isEmpty())
        return {};
    TSymbolDataBase file(GetFolders().Symbol + QStringLiteral("Stocks.sbl"), TOpenMode::ReadOnly);
    TSymbolRecord rec;
    if (file.RecordCount() > 0 && file.Find(rec, AsciiUpper(symbol)))
        return rec.WebAddress.text();
    return {};
}

} // namespace

// Returns the most trailing records that any function call in the expression reads, or 0 when it
// reads none.
int RecordsNeeded(const QString &expression)
{
    const QStringList tokens = TokenizeExpression(expression);
    int needed = 0;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const int f = FunctionNumber(tokens[i]);
        // Tokens that are no function, fnAbs and kFunctionCount add nothing.
        if (f == 0 || f == fnAbs || f == kFunctionCount)
            continue;
        int n = 1;
        if (f == fnValue) {
            // VALUE ( F , n )
            const int days = wholeAt(tokens, i + 4);
            // VALUE(Close,5) has 5 at i+4 and needs 6 records. A missing or non-positive count
            // needs 0.
            n = days > 0 ? days + 1 : 0;
        } else if (f == fnAverage || f == fnStdDev) {
            // AVERAGEONDAY ( F , d , n )
            const int day = wholeAt(tokens, i + 4);
            // AVERAGEONDAY(F,2,10) gives day 2 and days 10, so it needs 2+10+1 = 13 records. A
            // negative day counts as 0, and the sum is capped at INT32_MAX through 64-bit
            // arithmetic.
            const int days = wholeAt(tokens, i + 6);
            if (days <= 0)
                n = 0;
            else
                n = int(std::min<int64_t>(int64_t(std::max(day, 0)) + days + 1, INT32_MAX));
        }
        needed = std::max(needed, n);
    }
    return needed;
}

// Copies the description and a 24-bit colour. It keeps the first condition row plus every later
// row that has a first expression. A row's history need and window use are counted only when the
// row compares figures rather than text.
TPreparedFunction PrepareFunction(const TFunctionRecord &function)
{
    TPreparedFunction prepared;
    prepared.Description = function.Description.text();
    prepared.Color = function.Color & 0x00FFFFFFu;
    const TConditionTexts rows = ConditionTexts(function);
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i > 0 && rows[i].Expression1.isEmpty())
            continue;
        TPreparedRow row;
        row.Text = rows[i];
        row.TextSide = IsTextSide(rows[i].Expression1);
        if (!row.TextSide) {
            row.RecordsNeeded =
                std::max(RecordsNeeded(row.Text.Expression1), RecordsNeeded(row.Text.Expression2));
            prepared.UsesWindow =
                prepared.UsesWindow || usesWindow(row.Text.Expression1) || usesWindow(row.Text.Expression2);
        }
        // The function's need is the largest need of its rows.
        prepared.RecordsNeeded = std::max(prepared.RecordsNeeded, row.RecordsNeeded);
        prepared.Rows.push_back(std::move(row));
    }
    return prepared;
}

bool PassesFunction(const TPreparedFunction &function, const QString &symbol, TPriceSeries &prices,
                    int records, bool damaged)
{
    // A function with no rows never passes.
    if (function.Rows.empty())
        return false;
    bool result = rowVerdict(function.Rows.front(), symbol, prices, records, damaged);
    // Strictly from top to bottom: And and Or have no precedence.
    for (size_t i = 1; i < function.Rows.size(); ++i) {
        const TPreparedRow &row = function.Rows[i];
        const bool verdict = rowVerdict(row, symbol, prices, records, damaged);
        // Rows combine left to right, so A Or B And C means (A or B) and C. A row whose operator
        // is neither And nor Or is evaluated but leaves the result unchanged.
        if (row.Text.LogicalOperator == QLatin1String("And"))
            result = result && verdict;
        else if (row.Text.LogicalOperator == QLatin1String("Or"))
            result = result || verdict;
    }
    return result;
}

// Loads at most keep trailing records of a price file; keep < 0 loads them all. records reports
// the whole file's count, and damaged tells whether any loaded High, Low or Close is not finite.
// bytesRead is added to and never reset. A missing file is not an error: it yields an empty series
// with 0 records.
bool LoadPriceHistory(const QString &path, int keep, TPriceSeries &prices, int &records, bool &damaged,
                      qint64 &bytesRead, QString &error)
{
    std::vector<TPricePoint> points;
    records = 0;
    damaged = false;
    QFile file(path);
    if (!file.exists()) {
        prices = TPriceSeries(std::move(points));
        return true;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Error, Could Not Read ") + path + QStringLiteral(": ") + file.errorString();
        return false;
    }
    constexpr qint64 size = sizeof(TPriceRecord);
    // A torn last record is ignored, as every reader of the file does.
    records = int(std::min<qint64>(file.size() / size, INT32_MAX));
    // For example, 1000 records with keep 13 seek to record 987 and read 13.
    const int count = keep < 0 ? records : std::min(keep, records);
    if (count > 0) {
        if (!file.seek(qint64(records - count) * size)) {
            error =
                QStringLiteral("Error, Could Not Read ") + path + QStringLiteral(": ") + file.errorString();
            return false;
        }
        const QByteArray bytes = file.read(qint64(count) * size);
        // A short read is a failure, not a shorter series.
        if (bytes.size() != qint64(count) * size) {
            error =
                QStringLiteral("Error, Could Not Read ") + path + QStringLiteral(": ") + file.errorString();
            return false;
        }
        bytesRead += bytes.size();
        points.reserve(size_t(count));
        TPriceRecord rec;
        for (int i = 0; i < count; ++i) {
            std::memcpy(&rec, bytes.constData() + qint64(i) * size, size_t(size));
            // ApplyPriceRule runs before the finiteness check, so damage is judged on the adjusted
            // record.
            ApplyPriceRule(rec);
            if (!std::isfinite(rec.High) || !std::isfinite(rec.Low) || !std::isfinite(rec.Close))
                damaged = true;
            points.push_back(TPricePoint{rec.High, rec.Low, rec.Close, rec.Volume});
        }
    }
    prices = TPriceSeries(std::move(points));
    return true;
}

TWatchRunResult RunWatch(TWatchRunSink &sink, TWatchDatabase *watch)
{
    TWatchRunResult result;
    const TRunWatchOptions options = GetRunWatchOptions();
    const TStatisticsOptions statistics = GetStatisticsOptions();
    const TFolderPaths folders = GetFolders();

    // Scan.dat is read whole once: each function is prepared a single time
    // and the file is closed before the first security.
    std::vector<TPreparedFunction> functions;
    bool windowed = false;
    int needed = 0;
    {
        TFunctionBase scan(folders.Watch + QStringLiteral("Scan.dat"), TOpenMode::ReadOnly);
        TFunctionRecord rec;
        for (int i = 0; i < scan.RecordCount(); ++i) {
            scan.ReadAt(rec, i);
            if (scan.Status() & IoError) {
                sink.error(QStringLiteral("Error, Could Not Read ") + scan.path());
                result.stopped = true;
                return result;
            }
            functions.push_back(PrepareFunction(rec));
            windowed = windowed || functions.back().UsesWindow;
            needed = std::max(needed, functions.back().RecordsNeeded);
        }
    }
    // Only the tail of a history is read when no function looks further back.
    int keep = needed;
    // Windowed functions read the whole history unless records are limited. When they are, at
    // least one more than the statistics record count is kept: RecordCount 250 with needed 13
    // keeps 251, and RecordCount 0 counts as 1, keeping at least 2.
    if (windowed)
        keep = statistics.LimitRecords ? std::max(needed, std::max(1, statistics.RecordCount) + 1) : -1;

    // A list passed in stays the caller's. Otherwise one is opened read-only here and freed when
    // the run ends.
    std::unique_ptr<TWatchDatabase> own;
    if (!watch) {
        own = std::make_unique<TWatchDatabase>(folders.Watch + QStringLiteral("Watch.sbl"),
                                               TOpenMode::ReadOnly);
        watch = own.get();
    }
    // Declared after own, so the keeper restores the position before own closes the list.
    TPositionKeeper keeper(*watch);
    TStatusClearer clearer(sink);

    int count = 0;
    QString lastSymbol;
    bool lastSet = false;
    const int entries = watch->RecordCount();
    TListRecord entry;
    TPriceSeries prices;
    prices.setStatisticsOptions(statistics);
    for (int index = 0; index < entries; ++index) {
        // By index: windows opened for a passing security may search the same
        // open list and move its position.
        // Flags the owner of a shared list left behind are not this run's failure.
        const uint16_t before = watch->Status();
        watch->ReadAt(entry, index);
        // Only flags newly raised by this read count, so a flag left over from before does not
        // stop the run.
        if ((watch->Status() & ~before) & (IoError | Boundary)) {
            sink.error(QStringLiteral("Error, Could Not Read ") + watch->path());
            result.stopped = true;
            return result;
        }
        const QString name = entry.Name.text();
        const QString symbol = entry.FileName.text();
        sink.status(name, QString());
        int records = 0;
        bool damaged = false;
        // Empty symbols also get an empty series with zero records.
        if (!symbol.isEmpty() && IsSafeFileNamePart(symbol)) {
            QString error;
            if (!LoadPriceHistory(folders.Data + symbol + QStringLiteral(".stk"), keep, prices, records,
                                  damaged, result.bytesRead, error)) {
                sink.error(error);
                result.stopped = true;
                return result;
            }
        } else {
            // A symbol that would name a file outside the data folder opens none.
            prices = TPriceSeries();
        }
        // Reapplied because the series may just have been replaced by a new object.
        prices.setStatisticsOptions(statistics);
        for (const TPreparedFunction &function : functions) {
            sink.status(name, function.Description);
            bool passed = false;
            // A conversion error in any function stops the whole run, reporting the function, the
            // security and the message.
            try {
                passed = PassesFunction(function, symbol, prices, records, damaged);
            } catch (const EConvertError &e) {
                sink.error(QStringLiteral("Error In Function %1 For %2 (%3):\r\r%4")
                               .arg(function.Description, name, symbol, e.message()));
                result.stopped = true;
                return result;
            }
            if (!passed)
                continue;
            sink.passLine(TWatchPass{entry, function.Description, function.Color});
            ++result.lines;
            const int limit = options.WindowsToOpen;
            // WindowsToOpen 0 means no limit. A symbol equal to the last one opened is skipped, so
            // several functions passing one security open its windows only once. count rises with
            // each opening, whether or not either window option is on.
            if ((limit == 0 || count < limit) && !(lastSet && symbol == lastSymbol)) {
                ++count;
                if (options.OpenStockForm)
                    sink.openStockForm(entry);
                // A chart needs two days at least: one has no step to lay out.
                if (options.OpenGraph && records >= kChartMinimumRecords)
                    sink.openGraph(entry);
                lastSymbol = symbol;
                lastSet = true;
            }
        }
    }
    result.windowsOpened = count;
    return result;
}

// The line holds the name, a tab, the symbol in parentheses, a tab and the description;
// ParseResultLine reads the first two back.
QString ResultLineText(const QString &name, const QString &symbol, const QString &description)
{
    return name + QLatin1Char('\t') + QLatin1Char('(') + symbol + QLatin1Char(')') + QLatin1Char('\t') +
           description;
}

// Splits at the first two tabs. The middle field must be longer than two characters, and its first
// and last characters are dropped whatever they are. For example, Name, tab, (SYM), tab, Desc
// gives Name and SYM, while an empty () fails.
bool ParseResultLine(const QString &line, QString &name, QString &symbol)
{
    const qsizetype first = line.indexOf(QLatin1Char('\t'));
    if (first < 0)
        return false;
    const qsizetype second = line.indexOf(QLatin1Char('\t'), first + 1);
    if (second < 0)
        return false;
    const QString bracketed = line.mid(first + 1, second - first - 1);
    if (bracketed.size() <= 2)
        return false;
    name = line.left(first);
    symbol = bracketed.mid(1, bracketed.size() - 2);
    return true;
}

QString SummaryCaption(const QString &name, const QString &symbol)
{
    return name + QStringLiteral(" (") + symbol + QLatin1Char(')');
}

QString GraphCaption(const QString &name, const QString &symbol)
{
    return SummaryCaption(name, symbol) + QStringLiteral(" - Graph");
}

// The note file comes from the entry itself, and the web address from the symbol file.
TSummaryRequest SummaryRequestFor(const TListRecord &entry)
{
    const QString name = entry.Name.text();
    const QString symbol = entry.FileName.text();
    return {SummaryCaption(name, symbol), name, symbol, entry.NoteFile.text(), webAddressOf(symbol)};
}

// Looks the name up in the list, first by binary search and then by a full scan; if it is not
// found, NoteFile stays empty. The list position is restored afterwards.
TSummaryRequest SummaryRequestFor(const QString &name, const QString &symbol, TWatchDatabase *watch)
{
    TSummaryRequest request{SummaryCaption(name, symbol), name, symbol, QString(), webAddressOf(symbol)};
    std::unique_ptr<TWatchDatabase> own;
    if (!watch) {
        own = std::make_unique<TWatchDatabase>(WatchListPath(), TOpenMode::ReadOnly);
        watch = own.get();
    }
    TPositionKeeper keeper(*watch);
    TListRecord entry;
    if (watch->RecordCount() > 0 && watch->Find(entry, name)) {
        request.NoteFile = entry.NoteFile.text();
        return request;
    }
    // A list out of name order defeats the binary search: look at every entry
    // before deciding the name is not there.
    for (int i = 0; i < watch->RecordCount(); ++i) {
        watch->ReadAt(entry, i);
        if (entry.Name.text() == name) {
            request.NoteFile = entry.NoteFile.text();
            break;
        }
    }
    return request;
}

// Opens the scan file read-only only to see whether it holds any record.
bool HasWatchFunctions()
{
    TFunctionBase scan(GetFolders().Watch + QStringLiteral("Scan.dat"), TOpenMode::ReadOnly);
    return scan.RecordCount() > 0;
}

namespace {

// Function-local statics hold the installed callbacks and are created on first use.
TSummaryOpener &summaryOpener()
{
    static TSummaryOpener opener;
    return opener;
}

TGraphOpener &graphOpener()
{
    static TGraphOpener opener;
    return opener;
}

} // namespace

void SetWatchOpeners(TSummaryOpener summary, TGraphOpener graph)
{
    summaryOpener() = std::move(summary);
    graphOpener() = std::move(graph);
}

// Does nothing until SetWatchOpeners has installed a summary callback.
void OpenWatchSummary(const TSummaryRequest &request)
{
    if (summaryOpener())
        summaryOpener()(request);
}

// Does nothing until SetWatchOpeners has installed a graph callback.
void OpenWatchGraph(const QString &name, const QString &symbol)
{
    if (graphOpener())
        graphOpener()(name, symbol);
}
