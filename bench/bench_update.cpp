// The price update over a watch list of 1,000 securities, each with a year of
// stored days and a file of 250 newer ones (newest first, the common download
// layout): once from local files, once from a web server on the loopback
// interface in the same thread. Each repetition starts from the same stored
// histories; restoring them is not timed.

#include "LoopbackHttp.h"

#include "frame/StdUnitDates.h"
#include "frame/StdUnitFields.h"
#include "frame/StdUnitFiles.h"
#include "frame/Stockcfg.h"
#include "records/Database.h"
#include "records/WatchBase.h"
#include "transfer/UpdatePrices.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// With these sizes each run is expected to add 1,000 × 250 = 250,000 days, which runUpdate checks.
constexpr int kSecurities = 1000;
constexpr int kStoredDays = 250;
constexpr int kNewDays = 250;

// Answers every question with no and drops all messages, so the update runs without waiting on
// anyone.
class TQuietTalk : public TUpdateTalk
{
public:
    void progress(const QString &) override {}
    void error(const QString &) override {}
    void warning(const QString &) override {}
    void information(const QString &) override {}
    bool askYesNoInformation(const QString &) override { return false; }
};

QString symbolOf(int i)
{
    return QStringLiteral("S%1").arg(i, 4, 10, QLatin1Char('0'));
}

class TBenchWorkspace
{
public:
    TBenchWorkspace()
    {
        SetBaseFolder(m_dir.path());
        SetProgramFolder(m_dir.path());
        QDir().mkpath(GetFolders().Data);
        QDir().mkpath(GetFolders().Watch);
        QDir().mkpath(m_dir.path() + QStringLiteral("/quotes"));
        QStringList days;
        // Collects weekdays from 1 January 2020 until there are 500. The first 250 go into the
        // stored histories, and the next 250 go into the download files.
        for (QDate d(2020, 1, 1); days.size() < kStoredDays + kNewDays; d = d.addDays(1))
            if (d.dayOfWeek() <= 5)
                days << DateToStoredText(d);
        TWatchDatabase watch(WatchListPath());
        for (int i = 0; i < kSecurities; ++i) {
            const QString symbol = symbolOf(i);
            TListRecord entry;
            entry.FileName = symbol;
            entry.Name = QStringLiteral("Security %1").arg(symbol);
            watch.Insert(entry);
            TDataBase prices(PriceFilePath(symbol));
            QByteArray image;
            for (int d = 0; d < kStoredDays; ++d) {
                TPriceRecord rec;
                rec.Date = days.at(d);
                rec.High = 11 + d % 7;
                rec.Low = 9;
                rec.Close = 10 + d % 5;
                rec.Volume = 1000 + d;
                prices.AppendImage(image, rec);
            }
            prices.ReplaceAll(image);
            // Keeps each stored image so that restore() can put the files back before every
            // repetition.
            m_stored.insert(symbol, image);
            QByteArray csv = "Date,Open,High,Low,Close,Adj Close,Volume\n";
            // Writes the newer days newest first, d from 499 down to 250. The values use the
            // stored days' formulas, e.g. d = 300 gives a high of 11 + 300 % 7 = 17 and a close of
            // 10 + 300 % 5 = 10.
            for (int d = kStoredDays + kNewDays - 1; d >= kStoredDays; --d) {
                const QDate day = StoredTextToDate(days.at(d));
                csv += day.toString(Qt::ISODate).toLatin1() + ",10," + QByteArray::number(11 + d % 7) +
                       ",9," + QByteArray::number(10 + d % 5) + ",10," + QByteArray::number(1000 + d) + "\n";
            }
            QFile f(m_dir.path() + QStringLiteral("/quotes/") + symbol + QStringLiteral(".csv"));
            f.open(QIODevice::WriteOnly);
            f.write(csv);
            // The server hands out the same bytes as the local file, at a path such as
            // "/S0000.csv", so both benchmarks import identical data.
            server.serve("/" + symbol.toLatin1() + ".csv", csv);
        }
    }

    // Overwrites each price file with its saved image, which drops the days the last update added.
    void restore()
    {
        for (auto it = m_stored.cbegin(); it != m_stored.cend(); ++it) {
            TDataBase prices(PriceFilePath(it.key()));
            prices.ReplaceAll(it.value());
        }
    }

    TLoopbackHttp server;

private:
    QTemporaryDir m_dir;
    QHash<QString, QByteArray> m_stored;
};

TBenchWorkspace &workspace()
{
    static TBenchWorkspace w;
    return w;
}

void runUpdate(benchmark::State &state, const QString &fileTemplate)
{
    TBenchWorkspace &w = workspace();
    const TImportSettings settings = DailyCsvSettings(fileTemplate);
    for (auto _ : state) {
        state.PauseTiming();
        w.restore();
        state.ResumeTiming();
        TQuietTalk talk;
        const TUpdateResult result = RunUpdatePrices(settings, talk);
        // Unless all 250,000 days were added with no failures, the run is marked as an error
        // instead of counting as a successful timing.
        if (result.DaysAdded != kSecurities * kNewDays || result.Failed != 0)
            state.SkipWithError("the update did not add every day");
    }
}

void BM_UpdateFromLocalFiles(benchmark::State &state)
{
    // The relative template points at the quotes folder written in the workspace, with {SYMBOL}
    // filled in for each entry.
    runUpdate(state, QStringLiteral("quotes/{SYMBOL}.csv"));
}

void BM_UpdateFromLoopbackServer(benchmark::State &state)
{
    // Uses the same template form, but under the loopback server's base address.
    runUpdate(state, workspace().server.base() + QStringLiteral("/{SYMBOL}.csv"));
}

} // namespace

// One iteration per repetition, each restored first. Real time is used because the loopback fetch
// spends its time waiting, not on the CPU.
BENCHMARK(BM_UpdateFromLocalFiles)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->UseRealTime();
BENCHMARK(BM_UpdateFromLoopbackServer)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->UseRealTime();

int main(int argc, char **argv)
{
    // The fetch waits in an event loop, which needs the application object.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
