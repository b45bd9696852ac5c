// A quote file that is one endless line (a few hundred megabytes of nothing,
// the way a broken download or a hostile file looks) must be passed over
// quickly and in little memory by the conversion and the price import. Run
// under `/usr/bin/time -v` to read the peak memory; the size in megabytes
// may be set with QV_LONG_LINE_MB (default 200); QV_LONG_LINE_DENSE=1 writes
// the line out as letters instead of leaving a sparse hole.

#include "frame/RunTalk.h"
#include "frame/StdUnitDates.h"
#include "frame/StdUnitFields.h"
#include "frame/StdUnitFiles.h"
#include "frame/Stockcfg.h"
#include "records/Database.h"
#include "transfer/DataConversion.h"
#include "transfer/ImportDefinition.h"
#include "transfer/ImportRun.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdlib>

namespace {

class TQuietTalk : public TRunTalk
{
public:
    void progress(const QString &) override {}
    void error(const QString &) override {}
    void warning(const QString &) override {}
    void information(const QString &) override {}
    bool askYesNo(const QString &) override { return false; }
    bool askYesNoWarning(const QString &) override { return false; }
    bool askYesNoInformation(const QString &) override { return false; }
};

class TLongLineFolder
{
public:
    TLongLineFolder()
    {
        SetBaseFolder(m_dir.path());
        SetProgramFolder(m_dir.path());
        LoadConfig();
        CreateMissingFolders();
        const char *mb = std::getenv("QV_LONG_LINE_MB");
        const qint64 size = qint64(mb ? std::atoi(mb) : 200) * 1024 * 1024;
        // Sparse: the file costs no disk, and reads as one line of NULs.
        QFile f(path());
        f.open(QIODevice::WriteOnly);
        f.write("Symbol,Date,High,Low,Close,Volume\n");
        if (std::getenv("QV_LONG_LINE_DENSE")) {
            const QByteArray block(1024 * 1024, 'x');
            while (f.size() + block.size() <= size)
                f.write(block);
        }
        f.resize(size);
        f.seek(size);
        f.write("\nABC,06/15/1999,2,1,1.5,700\n");
    }
    QString path() const { return m_dir.path() + QStringLiteral("/quotes.txt"); }

private:
    QTemporaryDir m_dir;
};

TLongLineFolder &folder()
{
    static TLongLineFolder f;
    return f;
}

void BM_ConversionOfOneLongLine(benchmark::State &state)
{
    TConvRecord format;
    format.Description.setText("Daily");
    format.KindTag.setText(kConversionKindTag);
    format.FileName.setText(folder().path());
    format.Layout = 1;
    format.DateForm = 2;
    format.LinesToSkip = 1;
    format.FieldRowCount = 6;
    format.VolumeDivisor = 1;
    for (int i = 0; i < 6; ++i)
        format.FieldMap[i].setText(QStringLiteral("Field %1").arg(i + 1));
    TQuietTalk talk;
    int stored = 0;
    for (auto _ : state) {
        QFile::remove(PriceFilePath(QStringLiteral("ABC")));
        stored = RunDataConversion(format, talk).Stored;
        benchmark::DoNotOptimize(stored);
    }
    state.counters["stored"] = stored;
}
BENCHMARK(BM_ConversionOfOneLongLine)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PriceImportOfOneLongLine(benchmark::State &state)
{
    TImportSettings s;
    s.FileName = folder().path();
    s.Layout = 1;
    s.DateForm = int(DateFormNames().indexOf(kFormMM_DD_YYYY));
    s.LinesToSkip = 1;
    s.Append = false;
    s.FieldRows = ImportKindInfo(TImportKind::Prices).FieldRows;
    s.Assignments = {"Field 2", "Field 3", "Field 4", "Field 5", "Field 6"};
    TQuietTalk talk;
    int stored = 0;
    for (auto _ : state) {
        TDataBase db(PriceFilePath(QStringLiteral("XYZ")));
        stored = RunPriceImport(s, db, talk).Stored;
        benchmark::DoNotOptimize(stored);
    }
    state.counters["stored"] = stored;
}
BENCHMARK(BM_PriceImportOfOneLongLine)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
