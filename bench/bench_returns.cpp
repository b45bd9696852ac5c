// Costs of the portfolio returns on a large portfolio: 500 securities with
// 20 years of weekday prices each, 10,000 transactions and 2,000 dividends.
// "Open" is what the window does when it opens or is activated: read every
// file once and compute since the first trade. "Period" is a change of dates:
// the figures again from what was read.

#include "frame/StdUnit.h"
#include "frame/Stockcfg.h"
#include "portfolio/Returns.h"
#include "records/Database.h"
#include "records/TransDatabase.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Sizes of the generated workspace. The price_records counter multiplies the weekday count by
// kSecurities, so changing it changes both the files written and the figure reported.
constexpr int kSecurities = 500;
constexpr int kTrades = 10000;
constexpr int kDividends = 2000;
// The price span, with both ends included. Trade dates are drawn from kFirst up to the day before
// kLast, because bounded(span) never returns span itself.
const QDate kFirst(2005, 1, 3);
const QDate kLast(2024, 12, 31);

// Pads to four digits, so 7 gives "S0007" and the 500 symbols sort as text in numeric order.
QString symbolOf(int i)
{
    return QStringLiteral("S%1").arg(i, 4, 10, QLatin1Char('0'));
}

// Writes the records' raw bytes as the whole file. This relies on the record types being
// fixed-size layouts that are read back byte for byte.
template <class Rec> void writeImage(const QString &path, const QVector<Rec> &records)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(reinterpret_cast<const char *>(records.constData()), qint64(records.size() * sizeof(Rec)));
}

// Records sorted by symbol and date as the transaction file keeps them, each
// with its own entry second.
QVector<TTransRecord> tradesOf(int count, bool dividends, QRandomGenerator &random)
{
    QVector<TTransRecord> out;
    const qint64 span = kFirst.daysTo(kLast);
    for (int i = 0; i < count; ++i) {
        TTransRecord r;
        r.Symbol.setText(symbolOf(int(random.bounded(kSecurities))));
        r.Date.setText(DateToStoredText(kFirst.addDays(random.bounded(span))));
        // Each record is one second later than the one before (i/86400 of a day), so the full key
        // stays distinct even when the symbol and date repeat.
        r.EntryTime = 45000 + i / 86400.0;
        if (dividends) {
            // A dividend carries only its amount, 1 to 100, in Price.
            r.Price = 1 + random.bounded(100);
        } else {
            // One draw in four (bounded(4) == 0) becomes a sale, stored as negative shares of 1 to
            // 200.
            r.Shares = (random.bounded(4) == 0 ? -1 : 1) * double(1 + random.bounded(200));
            r.Price = 10 + random.bounded(90);
            r.Fee = 9.95;
        }
        out << r;
    }
    // The draws come out in no order, so they are sorted afterwards by the transaction base's own
    // full key.
    std::sort(out.begin(), out.end(), [](const TTransRecord &a, const TTransRecord &b) {
        return TTransBase::FullKey(a) < TTransBase::FullKey(b);
    });
    return out;
}

class TWorkspace
{
public:
    TWorkspace()
    {
        // A fixed locale makes any locale-dependent text formed during the run the same on every
        // machine.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        SetBaseFolder(m_dir.path() + QLatin1Char('/'));
        SetProgramFolder(m_dir.path() + QLatin1Char('/'));
        LoadConfig();
        const TFolderPaths f = GetFolders();
        // Creates every configured folder first, since writeImage opens its files without creating
        // their parents.
        for (const QString &p : {f.Symbol, f.Watch, f.Notes, f.Data, f.Portfolio})
            QDir().mkpath(p);
        // The fixed seed makes each run write the same prices, trades and dividends.
        QRandomGenerator random(42);
        QVector<TPriceRecord> history;
        // The dates are built once. Every security then reuses this vector, with only Close, High
        // and Low overwritten.
        for (QDate d = kFirst; d <= kLast; d = d.addDays(1)) {
            if (d.dayOfWeek() > 5)
                continue;
            TPriceRecord r;
            r.Date.setText(DateToStoredText(d));
            history << r;
        }
        for (int s = 0; s < kSecurities; ++s) {
            double close = 20 + s % 50;
            for (TPriceRecord &r : history) {
                // Moves the close by a random factor within ±1% each weekday: generateDouble is in
                // [0,1), minus 0.5, divided by 50.
                close *= 1 + (random.generateDouble() - 0.5) / 50;
                r.Close = r.High = r.Low = close;
            }
            writeImage(PriceFilePath(symbolOf(s)), history);
        }
        // The trades draw from the same generator after all the prices, so their values depend on
        // kSecurities and on the length of the history.
        writeImage(TransactionFilePath(QStringLiteral("BIG")), tradesOf(kTrades, false, random));
        writeImage(DividendFilePath(QStringLiteral("BIG")), tradesOf(kDividends, true, random));
        m_records = int(history.size());
    }
    int records() const { return m_records; }

private:
    QTemporaryDir m_dir;
    int m_records = 0;
};

TWorkspace &workspace()
{
    // The function-local static builds the workspace once, on first use by either benchmark, and
    // keeps the temporary folder until the program exits.
    static TWorkspace w;
    return w;
}

void BM_ReturnsOpen(benchmark::State &state)
{
    // Forces the set-up before the loop, so writing the files is not counted in the first timed
    // iteration.
    workspace();
    for (auto _ : state) {
        const TReturnsInput input = ReadReturnsInput(QStringLiteral("BIG"));
        const TReturns r = ComputeReturns(input, FirstTradeDate(input), DateToStoredText(kLast));
        benchmark::DoNotOptimize(r.Total.Value);
    }
    state.counters["price_records"] = double(workspace().records()) * kSecurities;
}
BENCHMARK(BM_ReturnsOpen)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ReturnsPeriod(benchmark::State &state)
{
    workspace();
    // Reads the files once outside the loop, so each iteration times only the computation over
    // data already in memory.
    const TReturnsInput input = ReadReturnsInput(QStringLiteral("BIG"));
    ComputeReturns(input, FirstTradeDate(input), DateToStoredText(kLast)); // every price file read once
    int flip = 0;
    for (auto _ : state) {
        // Alternates the start between 2015-06-01 and 2010-01-01, so two consecutive calls never
        // ask for the same period.
        const QDate from = (flip++ % 2) ? QDate(2010, 1, 1) : QDate(2015, 6, 1);
        const TReturns r = ComputeReturns(input, DateToStoredText(from), DateToStoredText(kLast));
        benchmark::DoNotOptimize(r.Total.Value);
    }
}
BENCHMARK(BM_ReturnsPeriod)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
